// The simulator built for the web, under Node, against the desktop one: the same report for the
// same seed, script and preferences (CPU time aside), and the same refusal of bad input.
// Run by `scripts/web test`, with GS_WEB_SIM (the .js) and GS_NATIVE_SIM set.
"use strict";
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const root = path.resolve(__dirname, "../..");
const webSim = process.env.GS_WEB_SIM;
const nativeSim = process.env.GS_NATIVE_SIM;
const firstLoad = path.join(root, "app/sim/first_load.script");

function run(program, args) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "gs-sim-"));
  const command = program.endsWith(".js") ? process.execPath : program;
  const argv = program.endsWith(".js") ? ["--no-experimental-fetch", program] : [];
  const r = spawnSync(command, [...argv, "--data-dir", dataDir, ...args], {
    encoding: "utf8",
    timeout: 300000,
  });
  fs.rmSync(dataDir, { recursive: true, force: true });
  return r;
}

// The report without what depends on the machine's speed.
function comparable(stdout) {
  const report = JSON.parse(stdout);
  delete report.cpuPerFrameMs;
  return report;
}

const cases = [
  { name: "a first load sold, seed 1", args: ["--seconds", "30", "--script", firstLoad] },
  { name: "the same at 30 fps, seed 7", args: ["--seconds", "30", "--fps", "30", "--seed", "7", "--script", firstLoad] },
  { name: "an idle mine of six shafts with workers, seed 3",
    args: ["--seconds", "120", "--seed", "3", "--pref", "shaftIndex=5", "--pref", "WorkerAbility0=3"] },
];

for (const c of cases) {
  test(`same report on the web and the desktop: ${c.name}`, () => {
    const native = run(nativeSim, c.args);
    const web = run(webSim, c.args);
    assert.equal(native.status, 0, native.stderr);
    assert.equal(web.status, 0, web.stderr);
    assert.deepEqual(comparable(web.stdout), comparable(native.stdout));
  });
}

test("bad input is refused the same way on the web and the desktop", () => {
  for (const args of [["--seconds", "-1"], ["--pref", "shaftIndex=abc"], ["--fps", "2.5"]]) {
    const native = run(nativeSim, args);
    const web = run(webSim, args);
    assert.equal(native.status, 2, args.join(" "));
    assert.equal(web.status, 2, args.join(" "));
    assert.equal(web.stderr, native.stderr);
  }
});
