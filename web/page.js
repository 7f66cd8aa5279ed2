// The page's entry: wires the screen, the input and the runs together and
// starts the game.
import { fit } from "./screen.js";
import { installInput } from "./input.js";
import { GAME, start, typeKey, ctrlBreak } from "./runs.js";
import "./reader.js";

installInput({ typeKey, ctrlBreak });
window.addEventListener("resize", fit);
fit();
start(GAME);
