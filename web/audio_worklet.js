// Runs on the audio thread: plays the interleaved stereo blocks the page sends, and asks the
// page for more whenever less than `ahead` frames are queued (one request in flight at a time).
// An empty queue plays silence.
class TavirPull extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.ahead = options.processorOptions.ahead;
    this.blocks = [];
    this.offset = 0;
    this.queued = 0;
    this.asking = false;
    this.port.onmessage = (e) => {
      this.blocks.push(e.data);
      this.queued += e.data.length / 2;
      this.asking = false;
      this.ask();
    };
    this.ask();
  }

  ask() {
    if (this.asking || this.queued >= this.ahead) return;
    this.asking = true;
    this.port.postMessage(this.ahead - this.queued);
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1];
    let i = 0;
    while (i < left.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const take = Math.min(left.length - i, block.length / 2 - this.offset);
      for (let j = 0; j < take; ++j) {
        left[i + j] = block[2 * (this.offset + j)];
        right[i + j] = block[2 * (this.offset + j) + 1];
      }
      i += take;
      this.offset += take;
      this.queued -= take;
      if (this.offset * 2 >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    left.fill(0, i);
    right.fill(0, i);
    this.ask();
    return true;
  }
}

registerProcessor('tavir-pull', TavirPull);
