// The PC speaker's beep, played through Web Audio once a key or tap has
// allowed the page to make a sound.

import { BEEP_HZ, BEEP_SECONDS } from "./contract.js";

let audio = null;

// Browsers allow sound only after a gesture: the first key or tap opens it.
export function unlockAudio() {
  if (audio) return;
  try {
    audio = new AudioContext();
  } catch {
    audio = null;
  }
}

export function beep(startMs) {
  if (!audio) return;  // silent until the first key or tap
  // The console never asks for more than about a second of tones ahead.
  const start = audio.currentTime + Math.max(0, (startMs - performance.now()) / 1000);
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.type = "square";
  tone.frequency.value = BEEP_HZ;
  gain.gain.value = 0.08;
  tone.connect(gain).connect(audio.destination);
  tone.start(start);
  tone.stop(start + BEEP_SECONDS);
}
