// The program's tones and the screen's wake lock, for the page.
// app.js hands every state to window.orvanePower: the state's "tones" (each
// with its number, frequency and length) are played once each, through Web
// Audio; while "awake" is true (the analyser is online) the page holds a
// screen wake lock, taken again whenever the page becomes visible (a browser
// drops it on hiding). When the
// stream to the program is lost (the program ended, crashed or was killed)
// app.js calls window.orvanePowerLost: the lock goes, and is taken again once
// the program is back and its state says awake.
(function () {
  'use strict';
  let audio = null;
  let run = null;
  let lastTone = null;  // number of the last tone played; null: not yet seen
  let wantAwake = false;
  let lock = null;
  let asking = false;
  let seen = null;  // the last state looked at: the page draws one state many times

  function context() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      audio = new Context();
    }
    return audio;
  }

  // A browser lets a page sound only after the person did something there:
  // the first click or key resumes the context.
  function unlock() {
    const c = context();
    if (c && c.state === 'suspended') c.resume().catch(() => {});
  }
  window.addEventListener('pointerdown', unlock, true);
  window.addEventListener('keydown', unlock, true);

  function play(hz, ms) {
    const c = context();
    if (!c) return;
    const tone = c.createOscillator();
    const gain = c.createGain();
    tone.type = 'square';
    tone.frequency.value = hz;
    gain.gain.value = 0.1;
    tone.connect(gain);
    gain.connect(c.destination);
    const at = c.currentTime;
    tone.start(at);
    tone.stop(at + ms / 1000);
  }

  async function takeLock() {
    if (lock || asking || !wantAwake || !navigator.wakeLock) return;
    if (document.visibilityState !== 'visible') return;
    asking = true;
    try {
      const taken = await navigator.wakeLock.request('screen');
      if (!wantAwake) {
        taken.release().catch(() => {});
      } else {
        lock = taken;
        taken.addEventListener('release', () => { if (lock === taken) lock = null; });
      }
    } catch (e) {
      // Refused (battery saver, a browser's policy): the screen may blank.
    } finally {
      asking = false;
    }
    // Let go while the lock was being asked for.
    if (!wantAwake && lock) dropLock();
  }

  function dropLock() {
    if (!lock) return;
    const held = lock;
    lock = null;
    held.release().catch(() => {});
  }

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') takeLock();
  });

  window.orvanePowerLost = function () {
    wantAwake = false;
    dropLock();
  };

  window.orvanePower = function (state) {
    // A lost stream's last state says nothing of the program now.
    if (state === seen) return;
    seen = state;
    const tones = state.tones || [];
    if (state.run !== run) {
      // Tones of an earlier state of this run have sounded already (or
      // belong to another run).
      run = state.run;
      lastTone = tones.length ? tones[tones.length - 1].id : 0;
    }
    for (const t of tones) {
      if (t.id > lastTone) {
        lastTone = t.id;
        play(t.hz, t.ms);
      }
    }
    const awake = !!state.awake;
    if (awake !== wantAwake) {
      wantAwake = awake;
      if (awake) takeLock();
      else dropLock();
    }
  };
})();
