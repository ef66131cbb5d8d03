// The browser build, played in headless chromium (software WebGL 2) as a phone player would:
// without WebGL 2 the page says so; the page loads and draws the city, its tap starting the
// sound and going full screen; the console is reachable from the page; touching the
// accelerator pedal drives the car forward and the brake pedal stops it; a finger neither
// scrolls nor zooms the page; a screenshot is not blank and shows the interface over the
// city; a new size and pixel ratio are drawn at full resolution; a new start of the browser
// keeps the wallet, the loading bar counting up meanwhile; a damaged saved game is kept
// aside and the game starts clean; the connection probe reads the page's probe.txt and a link
// opens in a new tab.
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

// A new tab of the same browser profile, its screen a touch screen. Every text the loading
// line shows is kept in window.statusSeen.
async function openPage(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.statusSeen = [];
    new MutationObserver(() => {
      const line = document.getElementById('status');
      const text = line ? line.textContent : '';
      if (text && text !== window.statusSeen[window.statusSeen.length - 1]) {
        window.statusSeen.push(text);
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${m.text()} (${m.location().url || 'page'})`);
    if (process.env.ZV_WEB_TEST_VERBOSE) console.log('page: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('error', (e) => errors.push('page crashed: ' + String(e)));
  await page.setViewport({ width: W, height: H, hasTouch: true, isMobile: false });
  client = await page.createCDPSession();
  return page;
}

// Loads the page, taps "tap to play" and waits for the first frame; returns milliseconds
// from navigation to that frame.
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

// A browser whose canvases offer no WebGL 2 gets the page's message, and downloads nothing.
async function checkWithoutWebgl2(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  });
  const fetched = [];
  page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
  await page.goto(url, { waitUntil: 'load' });
  const failed = await page.waitForSelector('#cover.failed', { timeout: 10000 }).catch(() => null);
  const text = await page.$eval('#status', (e) => e.textContent);
  const play = await page.$eval('#play', (e) => getComputedStyle(e).display);
  await page.close();
  const downloads = fetched.filter((f) => /zorvane\./.test(f));
  check('without WebGL 2 the page says so and downloads nothing',
    failed !== null && /needs WebGL 2/.test(text) && play === 'none' && downloads.length === 0,
    `"${text.slice(0, 40)}…", fetched ${downloads.join(' ') || 'nothing of the game'}`);
}

// The saved game as the browser stores it (Emscripten's IndexedDB file system: one database
// per mount point, one record per file path), read or changed from any page of the origin.
async function storedFiles(page, damage) {
  return page.evaluate((damageIt) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('cannot open the stored files'));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve([]);
        return;
      }
      const files = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const keys = files.getAllKeys();
      keys.onsuccess = () => {
        if (damageIt) {
          const garbage = new Uint8Array(8192);
          for (let i = 0; i < garbage.length; i++) garbage[i] = (i * 131 + 7) & 0xff;
          for (const key of keys.result) {
            if (key === '/save/settings.db') {
              files.put({ timestamp: new Date(), mode: 33206, contents: garbage }, key);
            } else if (/^\/save\/settings\.db-/.test(key)) {
              files.delete(key);
            }
          }
        }
        files.transaction.oncomplete = () => {
          db.close();
          resolve(keys.result.map(String));
        };
      };
    };
  }), damage);
}

const launch = () => puppeteer.launch({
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
let browser = await launch();
try {
  await checkWithoutWebgl2(browser);
  let page = await openPage(browser);

  // Start in the city, first time: nothing stored yet.
  const startMs = await start(page);
  check('the page loads and draws the first city frame', startMs > 0,
    `${(startMs / 1000).toFixed(2)} s from navigation`);
  const webgl = await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    return gl ? gl.getParameter(gl.VERSION) : 'none';
  });
  check('the game draws with WebGL 2', /WebGL 2/.test(webgl), webgl);
  // The tap made the sound's context, and the game took it, running.
  const audio = await page.evaluate(() => {
    const a = window.zorvaneAudio;
    return a ? `${a.handed ? 'taken by the game' : 'not taken'}, ${a.context.state}` : 'none';
  });
  check('the tap to play starts the sound', audio === 'taken by the game, running', audio);
  const fullscreen = await page.evaluate(() =>
    document.fullscreenElement ? document.fullscreenElement.tagName : 'none');
  check('the tap to play goes full screen', fullscreen === 'HTML', fullscreen);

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
  // A finger dragged across the screen moves the view of the game, never the page.
  const mid = { x: W / 2, y: H / 2 };
  await touch('touchStart', mid);
  for (let i = 1; i <= 5; i++) {
    await client.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: mid.x, y: mid.y - 60 * i, id: 1 }],
    });
    await sleep(30);
  }
  await touch('touchEnd', mid);
  await sleep(300);
  const still = await page.evaluate(() =>
    [scrollX, scrollY, visualViewport.scale, visualViewport.offsetTop].join(' '));
  check('the page neither scrolls nor zooms under a finger', still === '0 0 1 0',
    `scroll x y, zoom, offset: ${still}`);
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

  // A phone turned, on a screen of twice the pixel density: the game draws at the new size
  // in device pixels.
  await page.setViewport({ width: H, height: W, deviceScaleFactor: 2, hasTouch: true });
  await sleep(300);
  await page.setViewport({ width: 960, height: 540, deviceScaleFactor: 2, hasTouch: true });
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    return c.width === 1920 && c.height === 1080;
  }, { timeout: 10000 }).catch(() => {});
  await sleep(500);
  const drawn = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height} for ${innerWidth}x${innerHeight} at ${devicePixelRatio}`;
  });
  const sharp = await screenshot(page, 'city_resized');
  const vs = variety(sharp);
  check('a new size and pixel ratio are drawn at full resolution',
    drawn === '1920x1080 for 960x540 at 2' && sharp.width === 1920 && vs.colours > 200,
    `${drawn}, screenshot ${sharp.width}x${sharp.height} with ${vs.colours} colours`);

  // Whatever the wallet holds now must come back after a reload once its save had time to
  // reach the browser's storage (at most 2 s after the write).
  const kept = await wallet(page);
  await sleep(3000);
  const settled = await wallet(page);
  // Then the page hidden (a phone's home button) while a save waits its turn: a hidden page
  // draws no frames, so its copy must start at once. A copy starts after a frame that saved
  // when the last one is 2 s old, so a save right after a copy waits; the frames are then
  // held as a hidden page's are. Copies asked for (Module.syncSavedGame) are counted.
  await page.evaluate(() => {
    const copy = window.Module.syncSavedGame;
    window.copiesAsked = 0;
    window.copiesDone = 0;
    window.Module.syncSavedGame = () => { window.copiesAsked++; copy(); };
    window.Module.onSavedGameSynced = () => { window.copiesDone++; };
    const frame = window.requestAnimationFrame.bind(window);
    const held = [];
    window.holdFrames = () => { window.requestAnimationFrame = (f) => held.push(f); };
    window.drawFrames = () => {
      window.requestAnimationFrame = frame;
      held.splice(0).forEach((f) => frame(f));
    };
  });
  let mark = 0;
  let waiting = false;
  for (let attempt = 0; attempt < 5 && !waiting; attempt++) {
    await page.evaluate(() => window.drawFrames());
    await run(page, `store set browser_test_mark int ${-1 - attempt}`);
    const asked = await page.evaluate(() => window.copiesAsked);
    await page.waitForFunction((n) => window.copiesAsked > n, { polling: 20, timeout: 10000 },
      asked);
    mark = 1 + Math.floor(Math.random() * 1e6);
    await run(page, `store set browser_test_mark int ${mark}`);
    const before = await page.evaluate(() => window.copiesAsked);
    // Two frames: the first commits the save, and neither may copy it yet.
    await page.evaluate(() =>
      new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    waiting = await page.evaluate((n) => {
      window.holdFrames();
      return window.copiesAsked === n;
    }, before);
  }
  await sleep(2500);  // copies under way finish; none starts without frames
  const copiesHeld = await page.evaluate(() => [window.copiesAsked, window.copiesDone]);
  const askedOnHiding = await page.evaluate(() => {
    const asked = window.copiesAsked;
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return window.copiesAsked - asked;
  });
  await page.waitForFunction((n) => window.copiesDone > n, { polling: 50, timeout: 10000 },
    copiesHeld[1]).catch(() => {});
  const copiedOnHiding = (await page.evaluate(() => window.copiesDone)) - copiesHeld[1];
  // Headless chromium on software WebGL draws no more frames for a second start of the
  // game in the same browser (a reload or a new tab), so the browser is closed and started
  // again on the same profile: the harder case, since nothing of the old page runs on.
  await browser.close();
  browser = await launch();
  page = await openPage(browser);
  // A slower line this time, so that the loading bar has steps to show, and no copy of the
  // first download kept by the browser.
  await page.setCacheEnabled(false);
  await page.emulateNetworkConditions({ download: 12e6, upload: 12e6, latency: 20 });
  const loadStart = Date.now();
  await start(page);
  const loadSeconds = (Date.now() - loadStart) / 1000;
  await page.emulateNetworkConditions(null);
  const back = await wallet(page);
  check('a new start of the browser keeps the wallet', kept === settled && back === settled,
    `${settled} before, ${back} after`);
  const markBack = (await number(page, 'store get browser_test_mark', /= (\S+)/))[0];
  check('hiding the page copies the waiting save at once',
    waiting && askedOnHiding === 1 && copiedOnHiding >= 1 && markBack === mark,
    `${waiting ? 'a save waiting' : 'no save left waiting'}, ${askedOnHiding} copy asked and ` +
      `${copiedOnHiding} made on hiding; ${markBack} back (${mark} saved)`);
  const seen = await page.evaluate(() => window.statusSeen);
  const percents = seen.map((t) => /^Loading… (\d+)%$/.exec(t)).filter(Boolean).map((m) => +m[1]);
  const steps = percents.filter((p) => p > 0 && p < 100);
  check('the loading bar counts up in percent to 100',
    steps.length >= 3 && percents.every((p, i) => i === 0 || p >= percents[i - 1]) &&
      percents[percents.length - 1] === 100,
    `${percents.length} values, ${percents.slice(0, 4).join(' ')} … ` +
      `${percents.slice(-3).join(' ')} (${loadSeconds.toFixed(1)} s to the first frame)`);

  // A damaged saved game: the game starts clean and keeps the damaged file aside.
  await browser.close();
  browser = await launch();
  page = await openPage(browser);
  await page.goto(new URL('probe.txt', url).href);
  const storedBefore = await storedFiles(page, true);
  const warnings = [];
  page.on('console', (m) => warnings.push(m.text()));
  await start(page);
  const fresh = await wallet(page);
  await run(page, `store set moneys_save int ${money + 1}`);
  await sleep(3000);
  const files = await storedFiles(page, false);
  const aside = files.filter((f) => /^\/save\/settings\.db\.damaged-/.test(f));
  const told = warnings.some((w) =>
    /could not be used .*kept it as \/save\/settings\.db\.damaged-/.test(w));
  check('a damaged saved game is kept aside and the game starts clean',
    storedBefore.includes('/save/settings.db') && fresh === 0 && aside.length === 1 && told,
    `wallet ${fresh}, kept ${aside.join(' ') || 'nothing'}${told ? ', as the log says' : ''}`);

  // The rating terminal: near it, the game asks the page's own probe.txt whether it is
  // online and shows its offer; its store button opens the store page in a new tab. The
  // tab is only recorded, so that nothing is fetched from outside 127.0.0.1.
  const [kx, ky, kz] = await number(page, 'pos rating_kiosk', /= (\S+) (\S+) (\S+)/);
  await run(page, `teleport main_character_man ${kx} ${ky} ${kz - 4}`);
  const probed = Date.now();
  while (!warnings.some((w) => /^(no )?connection$/.test(w)) && Date.now() - probed < 20000) {
    await sleep(200);
  }
  const answer = warnings.find((w) => /^(no )?connection$/.test(w)) || 'no answer';
  const online = await run(page, 'active UI_terminal_display');
  const probes = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => new URL(e.name).pathname.endsWith('/probe.txt')).length);
  check('the connection probe reads probe.txt and the terminal shows its offer',
    answer === 'connection' && probes > 0 && /= true/.test(online),
    `${answer} after ${probes} reads of probe.txt, ${online.trim()}`);
  await page.evaluate(() => {
    window.opened = [];
    window.open = (...args) => { window.opened.push(args); return null; };
  });
  await run(page, 'click button_to_gp');
  const opened = await page.evaluate(() => JSON.stringify(window.opened));
  check('the store button opens the store page in a new tab',
    opened === '[["https://zorvane.example/store","_blank","noopener,noreferrer"]]', opened);
  // Chromium hands a busy page (software WebGL) some touches as uncancelable and says so;
  // the page's touch-action already keeps such touches from scrolling (checked above).
  // The stored files are reached from probe.txt, a text page with no icon of its own.
  const errorsSeen = errors.filter((e) => !/^Ignored attempt to cancel a touch/.test(e) &&
    !/\/favicon\.ico\)$/.test(e));
  check('no error on the page', errorsSeen.length === 0, errorsSeen.slice(0, 3).join(' | '));
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
