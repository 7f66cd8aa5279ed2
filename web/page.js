// The page's entry: wires the screen, the input and the runs together and
// starts the game.
import { fit } from "./screen.js";
import { installInput } from "./input.js";
import { GAME, start, typeKey, ctrlBreak } from "./runs.js";
import { installPad } from "./pad.js";
import "./reader.js";

installInput({ typeKey, ctrlBreak });
installPad(typeKey);
window.addEventListener("resize", fit);
// The pad shown or hidden, a phone turned: the stage's size changes.
new ResizeObserver(fit).observe(document.getElementById("stage"));
fit();
// The key element has the focus from the start, named by the question.
document.getElementById("keys").focus({ preventScroll: true });
start(GAME);
