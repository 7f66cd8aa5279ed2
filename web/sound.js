// The PC speaker's beep, played through Web Audio once a key or tap has
// allowed the page to make a sound.
import { BEEP_HZ, BEEP_SECONDS } from "./contract.js";

const GAIN = 0.08;

// Returns the page's sound: `unlockAudio()` at each gesture, `beep(startMs)`
// a tone due at that time (performance.now's clock), silent until unlocked.
export function installSound() {
  let audio = null;
  return {
    // Browsers allow sound only after a gesture: the first key or tap opens it.
    unlockAudio() {
      if (audio) return;
      try {
        audio = new AudioContext();
      } catch {
        audio = null;
      }
    },
    beep(startMs) {
      if (!audio) return;
      // The console never asks for more than about a second of tones ahead.
      const start = audio.currentTime + Math.max(0, (startMs - performance.now()) / 1000);
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = "square";
      tone.frequency.value = BEEP_HZ;
      gain.gain.value = GAIN;
      tone.connect(gain).connect(audio.destination);
      tone.start(start);
      tone.stop(start + BEEP_SECONDS);
    },
  };
}
