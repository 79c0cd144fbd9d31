'use strict';
// The page around the demo program (velmoor.js and velmoor.wasm, built from web/main.cpp).
//
// Normally it runs the program: one pass of the desktop's main loop per animation frame, the
// frames put on the canvas, the canvas's mouse and key events handed to the program. With
// ?script=TEXT (lines of velmoor-shot's script syntax) it plays that script instead, one step
// per animation frame. Tests drive it through window.velmoor (see the end of this file).
(function () {
  const canvas = document.getElementById('screen');
  const ended = document.getElementById('ended');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d');
  let imageData = null;

  // The keys the program reads: while the canvas has the focus they do nothing else (no
  // scrolling, no help page on F1, no find bar on F3).
  const pageKeys = new Set(['KeyA', 'KeyS', 'KeyD', 'KeyW', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
                            'ArrowDown', 'Space', 'Escape', 'F1', 'F3']);
  let mode = 'loading';  // loading, running, script, ended, failed
  const passTimes = [];  // milliseconds one pass of the loop took, the latest last
  const frameStarts = [];  // when each animation frame began (performance.now())

  function setStatus(text) { status.textContent = text; }

  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // `bytes` lies in the program's memory and keeps its place from frame to frame: an ImageData
    // over those very bytes saves copying the frame into one of its own (made anew only when
    // the frame moves, or when the memory grows and the old view is detached).
    putFrame(bytes, width, height) {
      if (!imageData || imageData.data.buffer !== bytes.buffer ||
          imageData.data.byteOffset !== bytes.byteOffset || imageData.width !== width ||
          imageData.height !== height) {
        imageData = new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length),
                                  width, height);
      }
      context.putImageData(imageData, 0, 0);
    },
    onRuntimeInitialized() { started(); },
  };

  // The canvas's pixel under a mouse event (the canvas may be drawn scaled by the page's zoom).
  function framePoint(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  }

  function listen() {
    canvas.addEventListener('keydown', (event) => {
      if (pageKeys.has(event.code)) event.preventDefault();
      if (!event.repeat) Module.ccall('velmoor_key', null, ['number', 'string'], [1, event.code]);
    });
    canvas.addEventListener('keyup', (event) => {
      if (pageKeys.has(event.code)) event.preventDefault();
      Module.ccall('velmoor_key', null, ['number', 'string'], [0, event.code]);
    });
    canvas.addEventListener('pointermove', (event) => {
      const [x, y] = framePoint(event);
      Module._velmoor_mouse_move(x, y);
    });
    // While a button is down the pointer is captured: a drag goes on outside the canvas and its
    // release is seen wherever it happens, as with the desktop's window. Without a button,
    // leaving the canvas leaves the pointer where it last was.
    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      const [x, y] = framePoint(event);
      Module._velmoor_mouse_button(1, event.button, x, y);
      event.preventDefault();
    });
    canvas.addEventListener('pointerup', (event) => {
      const [x, y] = framePoint(event);
      Module._velmoor_mouse_button(0, event.button, x, y);
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('blur', () => Module._velmoor_release_all());
  }

  function loop(now) {
    if (mode !== 'running') return;
    frameStarts.push(now);
    const begin = performance.now();
    const result = Module._velmoor_pass();
    passTimes.push(performance.now() - begin);
    if (frameStarts.length > 2000) { frameStarts.shift(); passTimes.shift(); }
    if (result === 1) {
      requestAnimationFrame(loop);
    } else if (result === 0) {
      mode = 'ended';
      canvas.style.display = 'none';
      ended.style.display = 'flex';
      setStatus('');
    } else {
      mode = 'failed';
      setStatus('The program stopped with an error (see the browser console). Reload to start again.');
    }
  }

  function run() {
    if (Module._velmoor_start() !== 1) {
      mode = 'failed';
      setStatus('The program could not start (see the browser console).');
      return;
    }
    mode = 'running';
    canvas.style.display = 'block';
    ended.style.display = 'none';
    setStatus('');
    canvas.focus();
    requestAnimationFrame(loop);
  }

  function startScript(text, options) {
    mode = 'script';
    const error = Module.ccall('velmoor_script_start', 'string', ['string', 'string'], [text, options || '']);
    if (error !== '') {
      mode = 'failed';
      throw new Error(error);
    }
  }

  // ?script=TEXT: plays it at one step per animation frame, then shows what velmoor-shot prints.
  function playUrlScript(text) {
    try {
      startScript(text);
    } catch (error) {
      setStatus('The script cannot be played: ' + error.message);
      return;
    }
    setStatus('Playing the script…');
    const next = () => {
      const step = Module._velmoor_script_step();
      if (step > 0) {
        setStatus('Playing the script: step ' + step);
        requestAnimationFrame(next);
      } else {
        setStatus(Module.ccall('velmoor_script_finish', 'string', [], []).trim());
        mode = 'ended';
      }
    };
    requestAnimationFrame(next);
  }

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  function started() {
    listen();
    const script = new URLSearchParams(location.search).get('script');
    if (script !== null) {
      playUrlScript(script);
    } else {
      run();
    }
    resolveReady();
  }

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  // For tests and benchmarks.
  window.velmoor = {
    // Resolves once the program is loaded (and running, or playing the URL's script).
    ready,
    // 'running', 'script', 'ended' or 'failed'.
    mode: () => mode,
    // The screens on the stack and the world shown (web/main.cpp, velmoor_describe).
    describe: () => Module.ccall('velmoor_describe', 'string', [], []),
    // Plays `script` (velmoor-shot's script lines) as velmoor-shot does, as fast as it can, and
    // resolves to {output, frames}: what velmoor-shot prints at the end, and the canvas's pixels
    // (R, G, B, A bytes, in base64) after each step listed in `steps`. `options` are further
    // velmoor-shot arguments, one a line ("--steps\n600"). The interactive program is stopped;
    // velmoor.run() starts it again.
    runScript(script, steps, options) {
      startScript(script, options);
      const wanted = new Set(steps || []);
      const frames = {};
      return new Promise((resolve, reject) => {
        const chunk = () => {
          try {
            const until = performance.now() + 30;
            while (performance.now() < until) {
              const step = Module._velmoor_script_step();
              if (step === 0) {
                mode = 'ended';
                resolve({ output: Module.ccall('velmoor_script_finish', 'string', [], []), frames });
                return;
              }
              if (wanted.has(step)) {
                frames[step] = toBase64(context.getImageData(0, 0, canvas.width, canvas.height).data);
              }
            }
            setTimeout(chunk, 0);
          } catch (error) {
            reject(error);
          }
        };
        chunk();
      });
    },
    // Starts the interactive program again, on the menu.
    run,
    // The milliseconds each of the latest passes of the loop took, and the times between the
    // animation frames that ran them.
    frameTimes() {
      const intervals = [];
      for (let i = 1; i < frameStarts.length; ++i) intervals.push(frameStarts[i] - frameStarts[i - 1]);
      return { pass: passTimes.slice(), interval: intervals };
    },
    clearFrameTimes() { passTimes.length = 0; frameStarts.length = 0; },
  };
})();
