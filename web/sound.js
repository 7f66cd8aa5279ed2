// The PC speaker's beep, played through Web Audio once a key or tap has
// allowed the page to make a sound.

// The beep: 1193182/1492 Hz for 144 cycles of the 1193182/2048 Hz clock.
const BEEP_HZ = 1193182 / 1492;
const BEEP_SECONDS = (144 * 2048) / 1193182;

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
