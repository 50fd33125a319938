// The game's sound on the browser's audio thread: the frames the program mixed ahead, played at the context's rate, and a count of what was missing.
//
// The page (sound.js) sends blocks of mono signed 16-bit frames at the
// program's own rate; this plays them out, stretched to the context's rate
// by linear interpolation (at the same rate each frame is played as it is).
// Nothing here waits for the page: a render quantum with nothing to play is
// silence, counted. Every few quanta it tells the page how far it has played,
// which is the page's cue to mix the next frames.

// Room for this many seconds of the program's sound: far more than the page
// keeps queued, so that nothing sent is ever overwritten.
const capacitySeconds = 4;
// Render quanta between reports to the page: each one costs the page's
// thread a message, and a delivery comes of every other.
const reportQuanta = 8;

class MolverikSound extends AudioWorkletProcessor {
  constructor({ processorOptions }) {
    super();
    const { rate } = processorOptions;
    this.step = rate / sampleRate;  // program frames per output frame
    this.ring = new Float32Array(2 ** Math.ceil(Math.log2(rate * capacitySeconds)));
    this.mask = this.ring.length - 1;
    this.received = 0;  // program frames received
    this.position = 0;  // where the next output frame is taken from, in program frames
    this.started = false;
    // Output frames that had nothing to play since the first block; the dry
    // stretch running now, and the longest since the last report.
    this.missing = 0;
    this.dry = 0;
    this.longestDry = 0;
    // Output frames between the arrivals of blocks: the longest since the last report.
    this.lastArrival = 0;
    this.longestGap = 0;
    this.quanta = 0;
    this.port.onmessage = ({ data }) => this.take(data);
    this.report();
  }

  take(block) {
    if (!(block instanceof Int16Array)) return;
    if (this.started) this.longestGap = Math.max(this.longestGap, currentFrame - this.lastArrival);
    this.started = true;
    this.lastArrival = currentFrame;
    for (let i = 0; i < block.length; ++i) this.ring[(this.received + i) & this.mask] = block[i] / 32768;
    this.received += block.length;
    // Should the page ever send more than fits, the oldest frames go.
    this.position = Math.max(this.position, this.received - this.ring.length);
  }

  process(inputs, outputs) {
    const channels = outputs[0];
    const out = channels[0];
    const { ring, mask, step } = this;
    for (let i = 0; i < out.length; ++i) {
      const whole = Math.floor(this.position);
      const fraction = this.position - whole;
      // Between two frames, both must be here.
      if (whole + (fraction > 0 ? 2 : 1) <= this.received) {
        const a = ring[whole & mask];
        out[i] = fraction > 0 ? a + (ring[(whole + 1) & mask] - a) * fraction : a;
        this.position += step;
        if (this.dry > 0) {
          this.longestDry = Math.max(this.longestDry, this.dry);
          this.dry = 0;
        }
      } else {
        out[i] = 0;
        if (this.started) {
          this.missing += 1;
          this.dry += 1;
        }
      }
    }
    for (let c = 1; c < channels.length; ++c) channels[c].set(out);
    this.quanta += 1;
    if (this.quanta % reportQuanta === 0) this.report();
    return true;
  }

  // played: program frames taken so far; missing: output frames without
  // sound since the first block; longestDry, longestGap: output frames, the
  // longest since the last report (a stretch still running counts so far).
  report() {
    const sinceArrival = this.started ? currentFrame - this.lastArrival : 0;
    this.port.postMessage({
      played: Math.floor(this.position),
      missing: this.missing,
      longestDry: Math.max(this.longestDry, this.dry),
      longestGap: Math.max(this.longestGap, sinceArrival),
    });
    this.longestDry = 0;
    this.longestGap = 0;
  }
}

registerProcessor('molverik-sound', MolverikSound);
