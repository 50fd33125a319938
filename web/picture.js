// The game's picture drawn into a canvas: the frame at its own size, enlarged by whole multiples without smoothing, only where it changed.
//
// The canvas is the one on the screen, or a worker's OffscreenCanvas standing
// for it; the browser shrinks it smoothly into the box on the page. Most
// frames change a small part of the picture (a pointer, the moving car, the
// cursor), and only that part is put and enlarged again: a whole frame
// enlarged is most of what a frame costs a slow phone.
export class Picture {
  constructor(canvas) {
    this.canvas = canvas;
    // Asked for once: Firefox refuses a second request for a transferred
    // canvas' context from a worker's animation frame.
    this.context = canvas.getContext('2d');
    // Only the page can lack OffscreenCanvas: a worker draws into one.
    // eslint-disable-next-line no-undef -- reached on the page alone, which has a document
    this.frame = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
    this.frame.width = 0;
    this.dirty = null;  // the part of the frame not yet drawn: { x, y, w, h }
  }

  // The canvas' own size in pixels, a whole multiple of the frame's; it is
  // drawn again whole.
  resize(w, h) {
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    this.touch(0, 0, this.frame.width, this.frame.height);
  }

  // A frame of width x height whose rectangle (x, y, w, h) changed: `pixels`
  // holds that rectangle's rows, RGBA.
  put(pixels, width, height, x, y, w, h) {
    if (this.frame.width !== width || this.frame.height !== height) {
      this.frame.width = width;
      this.frame.height = height;
    }
    this.frame.getContext('2d').putImageData(new ImageData(pixels, w, h), x, y);
    this.touch(x, y, w, h);
  }

  touch(x, y, w, h) {
    if (w <= 0 || h <= 0) return;
    if (this.dirty) {
      const right = Math.max(this.dirty.x + this.dirty.w, x + w);
      const bottom = Math.max(this.dirty.y + this.dirty.h, y + h);
      x = Math.min(this.dirty.x, x);
      y = Math.min(this.dirty.y, y);
      w = right - x;
      h = bottom - y;
    }
    this.dirty = { x, y, w, h };
  }

  // What changed since the last draw, enlarged into the canvas. The canvas
  // is a whole multiple of the frame, so each frame pixel covers the same
  // whole canvas pixels as when the frame is drawn whole.
  draw() {
    const { canvas, frame, dirty } = this;
    if (!dirty || !this.context || !frame.width || !canvas.width || !canvas.height) return false;
    this.dirty = null;
    // A part marked before the frame changed size may reach past it.
    const x = Math.max(0, dirty.x);
    const y = Math.max(0, dirty.y);
    const w = Math.min(frame.width, dirty.x + dirty.w) - x;
    const h = Math.min(frame.height, dirty.y + dirty.h) - y;
    if (w <= 0 || h <= 0) return false;
    const sx = canvas.width / frame.width;
    const sy = canvas.height / frame.height;
    const { context } = this;
    context.imageSmoothingEnabled = false;
    context.drawImage(frame, x, y, w, h, x * sx, y * sy, w * sx, h * sy);
    return true;
  }
}
