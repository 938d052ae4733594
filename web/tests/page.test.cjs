// The game page in a real browser: Chromium, headless, driven through playwright-core. The page
// loads and draws a picture, a drag moves the miner, selling the lift's load earns coins, and a
// reload keeps them. Run by `scripts/web test`, with GS_WEB_DIR (the built page) and
// GS_CHROMIUM (the browser) set.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");
const { chromium } = require("playwright-core");
const { start } = require("../serve.cjs");

const root = path.resolve(__dirname, "../..");
const VIEW = { width: 540, height: 960 };

let server, context, page, profile;
const consoleLines = [];

function chromiumFlags() {
  const flags = [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    // WebGL 2 on the CPU: SwiftShader through ANGLE
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  ];
  // Chromium refuses to start its sandbox as root; a player is never root.
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return flags;
}

const call = (name, ret, types, args) =>
  page.evaluate(([n, r, t, a]) => Module.ccall(n, r, t, a), [name, ret, types, args]);
const coins = () => call("goldshaft_pref_int", "number", ["string"], ["VIRTUAL_CURRENCY"]);
const frames = () => call("goldshaft_frames", "number", [], []);
async function minerPosition() {
  const text = await call("goldshaft_object_position", "string", ["string"], ["Player"]);
  assert.ok(text, "the page has no miner");
  return text.split(" ").map(Number);
}

async function openPage() {
  await page.goto(`http://127.0.0.1:${server.address().port}/goldshaft.html`);
  await page.waitForFunction(() => window.Module && Module.goldshaftDrawn, null, { timeout: 60000 });
  await page.waitForFunction(() => Module.ccall("goldshaft_frames", "number", [], []) >= 10);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test.before(async () => {
  server = await start(process.env.GS_WEB_DIR || path.join(root, "build-web"), 0);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "gs-chromium-"));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.GS_CHROMIUM,
    headless: true,
    chromiumSandbox: true, // the flags above decide, not Playwright's default of no sandbox
    args: chromiumFlags(),
    viewport: VIEW,
    hasTouch: true,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on("console", (m) => consoleLines.push(m.text()));
  page.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));
});

test.after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test("the page loads and its first frame is a picture, not a blank canvas", async () => {
  await openPage();
  const png = await page.screenshot();
  // The browser decodes its own screenshot: how many colours, and how much of the most common.
  const stats = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { colours: counts.size, top: Math.max(...counts.values()) / (px.length / 4) };
  }, png.toString("base64"));
  assert.ok(stats.colours > 50, `only ${stats.colours} colours: ${consoleLines.join("\n")}`);
  assert.ok(stats.top < 0.6, `${Math.round(stats.top * 100)}% of the frame is one colour`);
});

// The joystick appears where the finger goes down: the simulator's anchor, the lower middle. A
// stick pushed right walks the miner toward the screen's right, world -x.
const anchor = { x: VIEW.width * 0.5, y: VIEW.height * (1 - 0.22) };
const reach = 90; // past the stick's full deflection

// Holds the stick toward `x` (the miner's world x) until he gets there: the lift's unloading spot
// is 1.3 wide, and the lift's upgrade spot lies just past it, whose pop-up would hold him.
const UNLOAD_X = 4.4;
async function walkTo(x, seconds = 8) {
  const [from] = await minerPosition();
  const dir = x > from ? -1 : 1; // the stick pushed left walks him toward world +x
  await page.mouse.move(anchor.x, anchor.y);
  await page.mouse.down();
  await page.mouse.move(anchor.x + dir * reach, anchor.y, { steps: 2 });
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const [now] = await minerPosition();
    if (dir < 0 ? now >= x - 0.3 : now <= x + 0.3) break;
    await sleep(15);
  }
  await page.mouse.up();
}

test("a drag moves the miner along the surface onto the lift's unloading spot", async () => {
  // The page opens on the menu, whose PLAY sits where the joystick's finger goes down: a player
  // presses PLAY first (the menu fades into the play screen).
  await page.mouse.click(VIEW.width * 0.5, VIEW.height * 0.76);
  await sleep(1500);
  const before = await minerPosition();
  await walkTo(UNLOAD_X);
  const after = await minerPosition();
  assert.ok(after[0] - before[0] > 3, `the miner went from ${before} to ${after}`);
});

// The game runs on real time, so a slow machine draws fewer frames but plays the same: the worker
// fills the box, the lift comes up full, and stepping onto the spot sells its load.
test("the miner sells the lift's first load for coins", async () => {
  const start = await coins();
  const deadline = Date.now() + 150000;
  while ((await coins()) === start && Date.now() < deadline) {
    await sleep(5000);
    await walkTo(UNLOAD_X - 3);
    await walkTo(UNLOAD_X);
  }
  assert.ok((await coins()) > start, `no sale; the miner is at ${await minerPosition()}`);
});

test("a touch drag steers the miner too", async () => {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
  const before = await minerPosition();
  await touch("touchStart", anchor.x, anchor.y);
  await touch("touchMove", anchor.x + reach / 2, anchor.y);
  await touch("touchMove", anchor.x + reach, anchor.y);
  await sleep(1000);
  await touch("touchEnd");
  const after = await minerPosition();
  assert.ok(before[0] - after[0] > 0.5, `the miner went from ${before} to ${after}`);
  await cdp.detach();
});

test("the page fills the window in landscape and back in portrait", async () => {
  for (const size of [{ width: 960, height: 540 }, VIEW]) {
    await page.setViewportSize(size);
    await page.waitForFunction(
      ([w, h]) => Module.canvas.width === w * devicePixelRatio && Module.canvas.height === h * devicePixelRatio,
      [size.width, size.height], { timeout: 10000 });
  }
});

test("links, reachability, shared pictures and haptics go to the browser", async () => {
  // Links open in a new tab.
  const [tab] = await Promise.all([
    context.waitForEvent("page"),
    call("goldshaft_open_url", "number", ["string"], ["about:blank#goldshaft"]),
  ]);
  await tab.close();
  assert.equal(await call("goldshaft_open_url", "number", ["string"], ["-not a link"]), 0);
  // Reachability follows the browser's online state.
  assert.equal(await call("goldshaft_reachable", "number", [], []), 1);
  await context.setOffline(true);
  assert.equal(await call("goldshaft_reachable", "number", [], []), 0);
  await context.setOffline(false);
  // A shared picture becomes a download where the browser cannot share files.
  const png = (await page.screenshot({ clip: { x: 0, y: 0, width: 8, height: 8 } })).toString("base64");
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    call("goldshaft_share_png", "number", ["string"], [png]),
  ]);
  assert.match(download.suggestedFilename(), /^goldshaft-.*\.png$/);
  assert.equal(await call("goldshaft_share_png", "number", ["string"], ["bm90IGEgcGljdHVyZQ=="]), 0);
  // Haptics become vibration patterns.
  await page.evaluate(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => window.vibrations.push(pattern) > 0;
  });
  for (const kind of [0, 3]) await call("goldshaft_haptic", null, ["number"], [kind]);
  // The game plays on meanwhile, and may vibrate for itself in between.
  const patterns = (await page.evaluate(() => window.vibrations)).map((p) => JSON.stringify(p));
  const light = patterns.indexOf("[10]");
  assert.ok(light >= 0 && patterns.indexOf("[15,60,15]", light) > light, patterns.join(" "));
});

test("a reload keeps the coins", async () => {
  const earned = await coins();
  await page.waitForFunction(() => Module.goldshaftSaved(), null, { timeout: 10000 });
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.goldshaftDrawn, null, { timeout: 60000 });
  // At least what was saved: a start may add a gift on top.
  assert.ok((await coins()) >= earned, `${await coins()} coins after the reload, ${earned} before`);
  const fps = await (async () => {
    const f0 = await frames();
    await sleep(2000);
    return ((await frames()) - f0) / 2;
  })();
  console.log(`# the page ran at ${fps} frames per second in headless Chromium`);
});

test("options come from the page's address, and a bad one is shown on the page", async () => {
  const base = `http://127.0.0.1:${server.address().port}/goldshaft.html`;
  await page.goto(`${base}?fps=20&no-audio`);
  await page.waitForFunction(() => window.Module && Module.goldshaftDrawn, null, { timeout: 60000 });
  const f0 = await frames();
  await sleep(2000);
  const fps = ((await frames()) - f0) / 2;
  assert.ok(fps > 0 && fps <= 24, `${fps} frames per second with ?fps=20`);
  await page.goto(`${base}?bogus`);
  await page.waitForFunction(() => /unknown option '--bogus'/.test(document.getElementById("status").textContent),
    null, { timeout: 60000 });
});
