// The browser build, played in headless chromium (software WebGL 2) as a phone player would:
// the page loads and draws the city; the console is reachable from the page; touching the
// accelerator pedal drives the car forward and the brake pedal stops it; a reload keeps the
// wallet; a screenshot is not blank and shows the interface over the city.
// Usage: node browser_test.mjs URL CHROMIUM PROFILE_DIR SCREENSHOT_DIR
// Prints one line per check and "N passed, M failed"; exits non-zero on a failure.
import { inflateSync } from 'node:zlib';
import { writeFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

const [url, chromium, profile, shots] = process.argv.slice(2);
const W = 1280;
const H = 720;
let client = null;  // the DevTools session that dispatches touches
const errors = [];
let passed = 0;
let failed = 0;

function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The pedals' centres at 1280x720: the city lays its controls out on a 1920x1080 reference
// from the bottom-right corner (gas at -50,50 size 150x240; brake at -220,50 size 150x180).
const scale = W / 1920;
const GAS = { x: W - (50 + 75) * scale, y: H - (50 + 120) * scale };
const BRAKE = { x: W - (220 + 75) * scale, y: H - (50 + 90) * scale };

async function run(page, line) {
  return page.evaluate((l) => window.zorvaneConsole(l), line);
}

async function number(page, line, pattern) {
  const out = await run(page, line);
  const m = pattern.exec(out);
  if (!m) throw new Error(`'${line}' answered '${out.trim()}'`);
  return m.slice(1).map(Number);
}

const carPos = (page) =>
  number(page, 'pos main_game_car', /main_game_car = (\S+) (\S+) (\S+) yaw (\S+)/);
const carSpeed = async (page) => (await number(page, 'speed main_game_car', /= (\S+)/))[0];
const wallet = async (page) =>
  (await number(page, 'get Garage_controller Garage_controller.moneys', /= (\S+)/))[0];

async function touch(type, point) {
  await client.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1 }],
  });
}

// Loads the page, taps "tap to play" and waits for the first frame; returns milliseconds
// from navigation to that frame.
// A new tab of the same browser profile on the game's page, as a phone's touch screen.
async function openPage(browser) {
  let page = await openPage(browser);
  client = await page.createCDPSession();
  return page;
}

async function start(page) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('#cover.ready', { timeout: 60000 });
  const box = await (await page.$('#play')).boundingBox();
  const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await touch('touchStart', centre);
  await touch('touchEnd', centre);
  await page.waitForFunction(() => window.zorvaneFirstFrame !== undefined, { timeout: 60000 });
  return page.evaluate(() => window.zorvaneFirstFrame);
}

// Mean absolute difference of two RGBA images over a rectangle, 0..255.
function difference(a, b, rect) {
  let sum = 0;
  let n = 0;
  for (let y = rect.y0; y < rect.y1; y++) {
    for (let x = rect.x0; x < rect.x1; x++) {
      const i = (y * a.width + x) * 4;
      for (let c = 0; c < 3; c++) sum += Math.abs(a.data[i + c] - b.data[i + c]);
      n += 3;
    }
  }
  return sum / n;
}

// Luminance spread and colour count: a blank (one-colour or black) frame has neither.
function variety(img) {
  const colours = new Set();
  let sum = 0;
  let sq = 0;
  const n = img.width * img.height;
  for (let i = 0; i < n * 4; i += 4) {
    const l = 0.3 * img.data[i] + 0.59 * img.data[i + 1] + 0.11 * img.data[i + 2];
    sum += l;
    sq += l * l;
    colours.add((img.data[i] >> 3) << 10 | (img.data[i + 1] >> 3) << 5 | (img.data[i + 2] >> 3));
  }
  const mean = sum / n;
  return { spread: Math.sqrt(Math.max(0, sq / n - mean * mean)), colours: colours.size };
}

// Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(buf) {
  let pos = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = new Uint8Array(width * height * 4);
  const prev = new Uint8Array(stride);
  const line = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = prev[i];
      const ul = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - ul;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - ul);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : ul;
      }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < 3; c++) out[(y * width + x) * 4 + c] = line[x * channels + c];
      out[(y * width + x) * 4 + 3] = 255;
    }
    prev.set(line);
  }
  return { width, height, data: out };
}

async function screenshot(page, name) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  writeFileSync(`${shots}/${name}.png`, png);
  return decodePng(png);
}

async function frameMedian(page, frames) {
  return page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const times = [];
        let last = performance.now();
        function tick(now) {
          times.push(now - last);
          last = now;
          if (times.length < count) requestAnimationFrame(tick);
          else resolve(times.sort((a, b) => a - b)[Math.floor(times.length / 2)]);
        }
        requestAnimationFrame(tick);
      }),
    frames,
  );
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: [
    '--no-sandbox',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    `--window-size=${W},${H}`,
    '--autoplay-policy=user-gesture-required',
  ],
});
try {
  const page = await browser.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.ZV_WEB_TEST_VERBOSE) console.log('page: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('error', (e) => errors.push('page crashed: ' + String(e)));
  await page.setViewport({ width: W, height: H, hasTouch: true, isMobile: false });

  // Start in the city, first time: nothing stored yet.
  const startMs = await start(page);
  check('the page loads and draws the first city frame', startMs > 0,
    `${(startMs / 1000).toFixed(2)} s from navigation`);
  const webgl = await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    return gl ? gl.getParameter(gl.VERSION) : 'none';
  });
  check('the game draws with WebGL 2', /WebGL 2/.test(webgl), webgl);

  const pos0 = await carPos(page);
  const speed0 = await carSpeed(page);
  const stored = await run(page, 'store get moneys_save');
  check('the console answers pos, speed and store from the page',
    pos0.every(Number.isFinite) && Number.isFinite(speed0) && /^moneys_save = /.test(stored),
    `pos ${pos0.join(' ')}, speed ${speed0}, ${stored.trim()}`);

  // A known wallet, read back when the city starts again from the store.
  const money = 4000 + Math.floor(Math.random() * 5000);
  await run(page, `store set moneys_save int ${money}`);
  await run(page, 'scene 2');
  const reloadStart = Date.now();
  while ((await wallet(page)) !== money && Date.now() - reloadStart < 20000) await sleep(200);
  check('the wallet is read back from the store', (await wallet(page)) === money,
    `${await wallet(page)} (stored ${money})`);

  // Into the car: the player stands at the driver's door and gets in.
  const [dx, dy, dz] = await number(page, 'pos handle_trigger', /= (\S+) (\S+) (\S+)/);
  await run(page, `teleport main_character_man ${dx} ${dy} ${dz}`);
  await sleep(700);
  await run(page, 'hold get_in_out');
  await sleep(200);
  await run(page, 'release get_in_out');
  await page.waitForFunction(
    () => /= true/.test(window.zorvaneConsole('active button_gas')), { timeout: 10000 });
  // The phone preset (1, low), as the frame figure is taken.
  await run(page, 'quality 1');
  await sleep(1000);

  const frameMs = await frameMedian(page, 120);
  console.log(`web_frame_ms_median = ${frameMs.toFixed(2)}`);
  const before = await screenshot(page, 'city_start');

  // The accelerator pedal, touched and held.
  const [x0, , z0, yaw0] = await carPos(page);
  // Held until the car passes 20 km/h: software WebGL draws few frames a second, and the
  // game's clock takes at most 0.1 s a frame.
  await touch('touchStart', GAS);
  const gasStart = Date.now();
  let driving = 0;
  while (driving < 20 && Date.now() - gasStart < 30000) {
    await sleep(100);
    driving = await carSpeed(page);
  }
  await touch('touchEnd', GAS);
  const [x1, , z1] = await carPos(page);
  const forward = (x1 - x0) * Math.sin((yaw0 * Math.PI) / 180) +
    (z1 - z0) * Math.cos((yaw0 * Math.PI) / 180);
  check('holding the accelerator pedal drives the car forward', driving >= 20 && forward > 5,
    `${driving.toFixed(1)} km/h, ${forward.toFixed(1)} m ahead`);

  // The brake pedal, held until the car stands (it would reverse from rest).
  await touch('touchStart', BRAKE);
  let speed = driving;
  const brakeStart = Date.now();
  while (speed > 2 && Date.now() - brakeStart < 8000) {
    await sleep(40);
    speed = await carSpeed(page);
  }
  await touch('touchEnd', BRAKE);
  const braked = (Date.now() - brakeStart) / 1000;
  await sleep(1000);
  const standing = await carSpeed(page);
  check('holding the brake pedal stops the car', speed <= 2 && standing <= 2,
    `${speed.toFixed(1)} km/h after ${braked.toFixed(1)} s, ${standing.toFixed(1)} km/h 1 s later`);

  // The same interface over a different view of the city: the pedals' pixels stay, the
  // street's change.
  await sleep(500);
  const after = await screenshot(page, 'city_driven');
  const v = variety(after);
  check('the screenshot is not blank', v.spread > 12 && v.colours > 200,
    `luminance spread ${v.spread.toFixed(1)}, ${v.colours} colours`);
  const pedalRect = {
    x0: Math.round(GAS.x - 40), x1: Math.round(GAS.x + 40),
    y0: Math.round(GAS.y - 60), y1: Math.round(GAS.y + 60),
  };
  const streetRect = { x0: 400, x1: 880, y0: 200, y1: 420 };
  const hud = difference(before, after, pedalRect);
  const street = difference(before, after, streetRect);
  check('the screenshot shows the interface over the city', hud < 6 && street > 2 * hud,
    `pedal area changed by ${hud.toFixed(1)}, street by ${street.toFixed(1)}`);

  // Whatever the wallet holds now must come back after a reload once its save had time to
  // reach the browser's storage (at most 2 s after the write).
  const kept = await wallet(page);
  await sleep(3000);
  const settled = await wallet(page);
  // Headless chromium loses track of a reloaded page that ran WebGL, so the page is closed
  // and opened again in a new tab of the same profile, which is the harder case: no frame
  // of the old page runs after it is hidden.
  await page.close();
  page = await openPage(browser);
  await start(page);
  const back = await wallet(page);
  check('closing and opening the page again keeps the wallet', kept === settled && back === settled,
    `${settled} before, ${back} after`);
  const errorsSeen = errors.filter((e) => !/favicon/.test(e));
  check('no error on the page', errorsSeen.length === 0, errorsSeen.slice(0, 3).join(' | '));
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
