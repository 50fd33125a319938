// The game's picture on the page: the frame enlarged into a centred 4:3 box laid out in device pixels, the mouse's place in it, and fullscreen.
import { Picture } from './picture.js';
import { mouseHeight, mouseWidth } from './numbers.js';
import { $, status } from './status.js';

// The frame the program shows, at its own size, is enlarged by whole
// multiples without smoothing into the picture's canvas (picture.js), and
// the browser shrinks that smoothly into the centred 4:3 box, as the
// desktop's two passes do. The box is laid out in device pixels, so that it
// is sharp at any pixel ratio and zoom. Where the browser can, a worker
// draws the picture (picture-worker.js), off the thread that runs the game;
// elsewhere the page draws it itself.
const view = {
  canvas: null,          // SDL's canvas, over the picture: the mouse's events
  picture: null,         // the canvas that shows the picture
  worker: null,          // the worker that draws it, or null: the page does
  drawing: null,         // the page's own Picture, when no worker draws
  frame: { w: 0, h: 0 }, // the size of the program's frame
  backing: { w: 0, h: 0 },  // the picture canvas' own size
  area: { w: 0, h: 0 },  // the game's area in device pixels
  box: { x: 0, y: 0, w: 0, h: 0 },
  shown: 0,              // frames put on the screen, for the tests
};
status.view = view;

// The touch layout (touch.js) keeps room for its hint and buttons.
let touchLayout = false;

// CSS pixels beside the picture in the touch layout's landscape: the hint
// on the left, the buttons on the right, the picture in the middle.
const sideRoom = 130;

// The largest centred 4:3 rectangle, in whole pixels, as the desktop's.
function letterbox(w, h) {
  if (w * 3 > h * 4) {
    const bw = Math.floor(h * 4 / 3);
    return { x: Math.floor((w - bw) / 2), y: 0, w: bw, h };
  }
  const bh = Math.floor(w * 3 / 4);
  return { x: 0, y: Math.floor((h - bh) / 2), w, h: bh };
}

// A point of the page, in CSS pixels, as a position of the mouse driver
// (x 0..639, y 0..199) through the box the picture fills.
export function toMouse(clientX, clientY) {
  const rect = view.canvas.getBoundingClientRect();
  const clamp = (value, top) => Math.min(top, Math.max(0, Math.floor(value)));
  return {
    x: clamp((clientX - rect.left) / rect.width * mouseWidth, mouseWidth - 1),
    y: clamp((clientY - rect.top) / rect.height * mouseHeight, mouseHeight - 1),
  };
}

// The smallest whole multiple of the frame that covers the box, each axis alone.
const multiple = (size, box) => size * Math.max(1, Math.ceil(box / size));

// The picture canvas' own size for the frame and the box; a new size is
// drawn whole.
function sizePicture() {
  const { frame, box } = view;
  if (!view.picture || !frame.w || box.w <= 0 || box.h <= 0) return;
  const w = multiple(frame.w, box.w);
  const h = multiple(frame.h, box.h);
  if (view.backing.w === w && view.backing.h === h) return;
  view.backing = { w, h };
  if (view.worker) {
    view.worker.postMessage({ size: view.backing });
  } else {
    view.drawing.resize(w, h);
    view.drawing.draw();
  }
}

export function layoutView() {
  const { canvas, area } = view;
  if (!canvas) return;
  const ratio = window.devicePixelRatio || 1;
  view.box = letterbox(area.w, area.h);
  if (touchLayout) {
    if (area.h > area.w) {
      // Portrait: the picture at the top, the room below it for the hint
      // and the buttons.
      view.box.y = 0;
    } else if (area.w - view.box.w < 2 * sideRoom * ratio) {
      // Landscape without bars wide enough: the hint and the buttons get their own.
      const room = Math.round(sideRoom * ratio);
      view.box = letterbox(area.w - 2 * room, area.h);
      view.box.x += room;
    }
  }
  const gameStyle = $('game').style;
  gameStyle.setProperty('--picture-bottom', (view.box.y + view.box.h) / ratio + 'px');
  gameStyle.setProperty('--picture-left', view.box.x / ratio + 'px');
  const { x, y, w, h } = view.box;
  for (const element of [view.picture, canvas]) {
    Object.assign(element.style, {
      left: x / ratio + 'px', top: y / ratio + 'px', width: w / ratio + 'px', height: h / ratio + 'px',
    });
  }
  sizePicture();
  placeNote();
  placeHighlight();
}

// The program's note over the picture (a sound level, a saved picture):
// drawn by the program in the VGA font, enlarged here by whole steps with
// the box as on the desktop, in its top left corner; it lets the mouse
// through to the game. The program takes it away after two seconds.
let note = null;
function placeNote() {
  if (!note) return;
  const ratio = window.devicePixelRatio || 1;
  const { x, y, h } = view.box;
  const scale = h < 960 ? 1 : Math.floor(h / 480);
  Object.assign(note.style, {
    left: (x + 8 * scale) / ratio + 'px', top: (y + 8 * scale) / ratio + 'px',
    width: note.width * scale / ratio + 'px', height: note.height * scale / ratio + 'px',
  });
}
export function showNote(pixels, width, height) {
  if (!pixels) {
    if (note) note.hidden = true;
    return;
  }
  if (!note || !note.isConnected) {
    note = document.createElement('canvas');
    note.id = 'note';
    $('area').append(note);
  }
  note.width = width;
  note.height = height;
  note.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
  note.hidden = false;
  placeNote();
}

// The gamepad's menu line (src/pc/gamepad.cpp), framed over the text
// screen's row as the desktop frames it; -1 takes the frame away.
let highlight = null;
let highlightRow = -1;
function placeHighlight() {
  if (!highlight) return;
  const ratio = window.devicePixelRatio || 1;
  const { x, y, w, h } = view.box;
  const top = y + Math.floor(highlightRow * h / 25);
  const bottom = y + Math.floor((highlightRow + 1) * h / 25);
  Object.assign(highlight.style, {
    left: x / ratio + 'px', top: top / ratio + 'px', width: w / ratio + 'px', height: (bottom - top) / ratio + 'px',
  });
}
export function showHighlight(row) {
  highlightRow = row;
  if (!highlight || !highlight.isConnected) {
    highlight = document.createElement('div');
    highlight.id = 'highlight';
    $('area').append(highlight);
  }
  highlight.hidden = row < 0;
  placeHighlight();
}

export function setTouchLayout(on) {
  touchLayout = on;
  layoutView();
}

// The game's area follows the window, fullscreen or not, zoom and pixel
// ratio: its CSS size times the ratio. (The device-pixel sizes that some
// browsers report to a ResizeObserver are left alone: Chromium's emulated
// ratios do not reach them.)
function areaFromCss() {
  const ratio = window.devicePixelRatio || 1;
  const rect = $('area').getBoundingClientRect();
  view.area = { w: Math.round(rect.width * ratio), h: Math.round(rect.height * ratio) };
  layoutView();
}

function watchRatio() {
  const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', () => {
    areaFromCss();
    watchRatio();
  }, { once: true });
}

export function startView() {
  new ResizeObserver(areaFromCss).observe($('area'));
  watchRatio();
}

// WebKit (Safari's engine) has OffscreenCanvas, but after the page had been
// reloaded WebKitGTK 2.50 showed nothing of what a worker drew into it: the
// worker drew, the page stayed black for the whole game. Nothing a script
// can ask tells that apart, so there the page draws, as it always did.
const webKitEngine = () => /AppleWebKit/.test(navigator.userAgent) && !/Chrom|Edg|Android/.test(navigator.userAgent);

// The picture's canvas, drawn by a worker where the browser lets a worker
// draw into a canvas of the page, else by the page.
function newPicture(workerMayDraw) {
  if (view.worker) view.worker.terminate();
  view.worker = null;
  view.drawing = null;
  view.backing = { w: 0, h: 0 };
  const old = $('picture');
  if (old) old.remove();
  const picture = document.createElement('canvas');
  picture.id = 'picture';
  $('area').prepend(picture);
  view.picture = picture;
  if (workerMayDraw && !webKitEngine() && typeof picture.transferControlToOffscreen === 'function'
      && typeof OffscreenCanvas === 'function') {
    try {
      const worker = new Worker('picture-worker.js', { type: 'module' });
      const canvas = picture.transferControlToOffscreen();
      worker.postMessage({ canvas }, [canvas]);
      worker.addEventListener('message', ({ data }) => {
        if (data.ready === false && view.worker === worker) pageDraws();
      });
      worker.addEventListener('error', () => {
        if (view.worker === worker) pageDraws();
      });
      view.worker = worker;
      return;
    } catch (error) {
      console.warn('molverik: the page draws the picture itself:', error.message);
    }
  }
  view.drawing = new Picture(picture);
}

// A worker that cannot draw after all: a canvas the page draws itself in
// its place, and the whole frame from the program again.
function pageDraws() {
  console.warn('molverik: the page draws the picture itself');
  newPicture(false);
  layoutView();
  const module = status.module;
  if (module && module._molverik_page_hidden) module._molverik_page_hidden(document.hidden ? 1 : 0);
}

// New canvases for a run of the program, the last run's gone, with no frame yet.
export function newCanvas() {
  const old = $('canvas');
  if (old) old.remove();
  const canvas = document.createElement('canvas');
  canvas.id = 'canvas';
  canvas.tabIndex = -1;
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  $('area').append(canvas);
  view.canvas = canvas;
  view.frame = { w: 0, h: 0 };
  newPicture(true);
  return canvas;
}

// The program's frame (src/web/display_web.cpp): `pixels`, RGBA, is all of
// it, and the rectangle (x, y, w, h) is what changed since the last.
export function showFrame(pixels, width, height, x, y, w, h) {
  if (view.frame.w !== width || view.frame.h !== height) {
    view.frame = { w: width, h: height };
    sizePicture();
  }
  view.shown += 1;
  // Only the rectangle's rows are put, and sent to the worker: the
  // program's frame itself changes at its next.
  const part = new Uint8ClampedArray(w * h * 4);
  if (w === width) {
    part.set(pixels.subarray(y * width * 4, (y + h) * width * 4));
  } else {
    for (let row = 0; row < h; ++row) {
      const from = ((y + row) * width + x) * 4;
      part.set(pixels.subarray(from, from + w * 4), row * w * 4);
    }
  }
  if (view.drawing) {
    view.drawing.put(part, width, height, x, y, w, h);
    view.drawing.draw();
  } else {
    view.worker.postMessage({ frame: { pixels: part, width, height, x, y, w, h } }, [part.buffer]);
  }
}

// --- Fullscreen: the game's area, never the canvas, so that the box is
// laid out again whether the browser grants it, refuses it or ends it.
const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
const canFullscreen = () => Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled);
function toggleFullscreen() {
  const game = $('game');
  try {
    if (fullscreenElement()) {
      const exit = document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen();
      if (exit) exit.catch(() => {});
    } else if (game.requestFullscreen) {
      // A phone held sideways stays so in fullscreen.
      const landscape = screen.orientation && screen.orientation.type.startsWith('landscape');
      game.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (landscape && screen.orientation.lock) return screen.orientation.lock('landscape').catch(() => {});
        return undefined;
      }).catch((error) => console.warn('molverik: no fullscreen:', error.message));
    } else if (game.webkitRequestFullscreen) {
      game.webkitRequestFullscreen();
    }
  } catch (error) {
    console.warn('molverik: no fullscreen:', error.message);
  }
  if (view.canvas) view.canvas.focus();
}

// The button, where the browser has the API, and F11 and Alt+Enter, taken
// before the program sees them: a browser grants fullscreen only within the
// key's own event.
export function startFullscreen() {
  $('fullscreen').hidden = !canFullscreen();
  $('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', (event) => {
    if (status.state !== 'running') return;
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat && canFullscreen()) toggleFullscreen();
    }
  }, true);
}
