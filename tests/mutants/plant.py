#!/usr/bin/env python3
"""make mutants: plants each of the loop's known faults in a copy of the tree,
rebuilds the loop's suites there and runs them. Every fault must fail some
case, and every change that keeps the behaviour must fail none; the script
says which cases failed for each and exits 1 when either does not hold.

usage: plant.py SOURCE_DIR WORK_DIR [JOBS]
"""
import os
import re
import shutil
import subprocess
import sys

# (name, file, text as it is, text with the change); each text must be found exactly once.
FAULTS = [
    ("a lost device index", "src/loop/device_sound.cpp",
     "output_kind(choices_.output), choices_.device,", "output_kind(choices_.output), 0,"),
    ("Space does not pause", "src/loop/key_map.cpp",
     "{Key::space, false, KeyAction::end_show, KeyAction::pause_or_resume},",
     "{Key::space, false, KeyAction::end_show, KeyAction::none},"),
    ("no fade after a display error", "src/loop/run_show.cpp",
     "        display_.report(error);\n    }",
     "        display_.report(error);\n        return {0, display_.key_seen()};\n    }"),
    ("auto-repeat counted as a key", "src/loop/window_display.cpp",
     "if (!event.repeat) take_action(", "take_action("),
    ("the master gain skipped", "src/loop/device_sound.cpp",
     "finish_mix(stereo, frames * 2, volume_, mulaw_);", "finish_mix(stereo, frames * 2, master_volume_max, mulaw_);"),
    ("a stale device list after an output change", "src/loop/setup_logic.cpp",
     "    in_force_.output = model_.output_list.selection == 0 ? output_primary : output_secondary;\n    fill_devices();",
     "    in_force_.output = model_.output_list.selection == 0 ? output_primary : output_secondary;"),
    ("Cancel forgetting the mixer", "src/loop/setup_logic.cpp",
     "SetupAnswer SetupLogic::cancel() { return {SetupAnswer::Outcome::cancelled, offer_.sound, std::nullopt, 44100}; }",
     "SetupAnswer SetupLogic::cancel() {\n"
     "    SoundChoices back = offer_.sound;\n"
     "    if (model_.mixer_list.selection != no_selection) back.mixer = mixer_entries[static_cast<size_t>(model_.mixer_list.selection)].code;\n"
     "    return {SetupAnswer::Outcome::cancelled, back, std::nullopt, 44100};\n}"),
]

# Changes a maintainer may make that keep the behaviour: no case may fail.
KEEPERS = [
    ("the console's size taken as the frames'", "src/loop/run_show.cpp",
     "    const int width = display_.width();\n    const int height = display_.height();",
     "    const int width = frame_width;\n    const int height = frame_height;"),
    ("the size check no caller can reach dropped", "src/loop/run_show.cpp",
     "    if (width != frame_width || height != frame_height) {",
     "    if (false) {"),
    ("the devices listed through one copy", "src/loop/setup_logic.cpp",
     "    model_.device_list.entries = offer_.devices ? offer_.devices(in_force_.output) : std::vector<std::string>{};",
     "    std::vector<std::string> names;\n    if (offer_.devices) names = offer_.devices(in_force_.output);\n"
     "    model_.device_list.entries = std::move(names);"),
]


def suites(source):
    with open(os.path.join(source, "tests/loop/CMakeLists.txt")) as f:
        return re.findall(r"^tavir_test\((\w+)", f.read(), re.M)


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def failed_cases(build, names, jobs):
    result = subprocess.run(["cmake", "--build", build, "-j", jobs, "--target", *names],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        return ["(does not build)"]
    failed = []
    for name in names:
        out = subprocess.run([os.path.join(build, "tests", name), "--gtest_brief=1"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, cwd=build).stdout
        failed += sorted(set(re.findall(r"^\[  FAILED  \] ([\w/.]+)", out, re.M)))
    return failed


def main():
    source, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    jobs = sys.argv[3] if len(sys.argv) > 3 else "6"
    tree = os.path.join(work, "tree")
    build = os.path.join(work, "build")
    shutil.rmtree(tree, ignore_errors=True)
    shutil.copytree(source, tree, ignore=shutil.ignore_patterns(".git", "build*"))
    run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DTAVIR_TESTS=ON"], stdout=subprocess.DEVNULL)
    names = suites(tree)
    if failed_cases(build, names, jobs):
        print("make mutants: the loop's suites fail without any fault planted")
        return 1
    wrong = 0
    for kind, table in (("fault", FAULTS), ("keeper", KEEPERS)):
        for name, path, before, after in table:
            file = os.path.join(tree, path)
            with open(file) as f:
                text = f.read()
            if text.count(before) != 1:
                print(f"make mutants: {name}: {path} no longer holds the text to change")
                wrong += 1
                continue
            with open(file, "w") as f:
                f.write(text.replace(before, after))
            failed = failed_cases(build, names, jobs)
            with open(file, "w") as f:
                f.write(text)
            caught = bool(failed)
            ok = caught if kind == "fault" else not caught
            wrong += 0 if ok else 1
            verdict = ("caught" if caught else "NOT CAUGHT") if kind == "fault" else ("kept" if ok else "FAILS TESTS")
            print(f"{kind} '{name}': {verdict}")
            for case in failed:
                print(f"    {case}")
    failed_cases(build, names, jobs)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
