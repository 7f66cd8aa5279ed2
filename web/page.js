// The page's entry: wires the screen, the input and the runs together and
// starts the game.
import { fitAlways } from "./screen.js";
import { installInput } from "./input.js";
import { GAME, ctrlBreak, start, tap, typeKey } from "./runs.js";
import { installPad } from "./pad.js";
import "./reader.js";
import { keepUpdated } from "./update.js";

installInput({ typeKey, ctrlBreak, tap });
installPad(typeKey);
// Offline after one visit, and a new build taken whole.
keepUpdated();
fitAlways();
// The key element has the focus from the start, named by the question.
document.getElementById("keys").focus({ preventScroll: true });
start(GAME);
