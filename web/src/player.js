// Plays an animation on a canvas against the real-time clock of the desktop program: 50 ticks a
// second at speeds from 1/16 to 64 times, paused, stepped or restarted. A frame runs a bounded
// number of ticks in a bounded time, so a macro that asks for more cannot freeze the page: it
// falls behind the clock instead.
export const ticksPerSecond = 50;
const slowest = -4; // 1/16
const fastest = 6; // 64
const mostTicksPerFrame = 256;
const frameBudgetMilliseconds = 20;
const ticksBetweenClockReads = 4;

export function speedText(exponent) {
  return exponent >= 0 ? `${2 ** exponent}×` : `1/${2 ** -exponent}×`;
}

export class Player {
  // onFrame() after the ticks of each frame that ran any.
  constructor(canvas, { onFrame }) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.onFrame = onFrame;
    this.playground = null;
    this.tick = 0;
    this.paused = false;
    this.speedExponent = 0;
    this.stopAt = null; // pause when the tick reaches it
    this.ticksDue = 0;
    this.lastTime = null;
    requestAnimationFrame((time) => this.frame(time));
  }

  // A fresh animation of the playground, which has just been started; it runs at once.
  play(playground) {
    this.playground = playground;
    this.tick = 0;
    this.paused = false;
    this.ticksDue = 0;
    this.image = this.context.createImageData(this.canvas.width, this.canvas.height);
    this.draw();
  }

  ended() {
    return !this.playground || this.playground.exit() !== null;
  }

  pauseOrResume() {
    this.paused = !this.paused;
    this.ticksDue = 0;
  }

  step() {
    if (!this.paused) return;
    this.runTicks(1);
    this.draw();
    this.onFrame();
  }

  faster() {
    this.speedExponent = Math.min(this.speedExponent + 1, fastest);
  }

  slower() {
    this.speedExponent = Math.max(this.speedExponent - 1, slowest);
  }

  // The nearest speed the player has to `factor` times real time.
  setSpeed(factor) {
    this.speedExponent = Math.min(Math.max(Math.round(Math.log2(factor)), slowest), fastest);
  }

  frame(time) {
    requestAnimationFrame((next) => this.frame(next));
    const elapsed = this.lastTime === null ? 0 : time - this.lastTime;
    this.lastTime = time;
    if (this.paused || this.ended()) return;
    this.ticksDue += (elapsed / 1000) * ticksPerSecond * 2 ** this.speedExponent;
    const wanted = Math.min(Math.floor(this.ticksDue), mostTicksPerFrame);
    if (wanted === 0) return;
    const ran = this.runForAtMost(wanted, performance.now() + frameBudgetMilliseconds);
    // What the frame could not run is dropped, not owed: the animation slows down instead.
    this.ticksDue = ran < wanted ? 0 : Math.min(this.ticksDue - ran, mostTicksPerFrame);
    this.draw();
    this.onFrame();
  }

  runForAtMost(ticks, deadline) {
    let ran = 0;
    while (ran < ticks && performance.now() < deadline && !this.paused && !this.ended()) {
      ran += this.runTicks(Math.min(ticksBetweenClockReads, ticks - ran));
    }
    return ran;
  }

  // Runs up to `ticks` ticks, not past stopAt, where it pauses. Returns the ticks run.
  runTicks(ticks) {
    const allowed = this.stopAt === null ? ticks : Math.min(ticks, this.stopAt - this.tick);
    const ran = allowed > 0 ? this.playground.run(allowed) : 0;
    this.tick += ran;
    if (this.stopAt !== null && this.tick >= this.stopAt) this.paused = true;
    return ran;
  }

  draw() {
    const pixels = this.playground.pixels();
    const rgba = new Uint32Array(this.image.data.buffer);
    for (let i = 0; i < pixels.length; i++) {
      const pixel = pixels[i];
      rgba[i] = 0xff000000 | ((pixel & 0xff) << 16) | (pixel & 0xff00) | ((pixel >>> 16) & 0xff);
    }
    this.context.putImageData(this.image, 0, 0);
  }
}
