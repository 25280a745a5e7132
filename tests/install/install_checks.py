#!/usr/bin/env python3
"""Checks the installed program. Usage: install_checks.py CHECK BUILD_DIR [KEEP_DIR]

Checks:
  tree     `cmake --install` into a temporary prefix installs exactly installed_files.txt, the
           desktop entry it installs validates, and its file types,
           built into a database with the system's own, name *.pla and *.avf as the program's
  package  `cpack -G DEB` in a temporary folder: the package holds exactly those files under
           /usr, lintian reports no error, its desktop entry validates, and the
           package depends on what updates the system's MIME database when it is installed
  xvfb     the program installed into a prefix that the user running it cannot write, started
           from an empty folder as <prefix>/bin/avilowin with a user settings file of the single
           line weather=CLEAR, under Xvfb and openbox: the window comes up without the plane-file
           question and shows the blue sky; File > Exit ends it with 0

Exits 77 (skipped) when a tool that the check needs is missing; on a failure of xvfb the
screenshots and logs are copied into KEEP_DIR."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK_SCREEN = os.path.join(HERE, "..", "window", "xvfb", "check_screen.py")
SKIPPED = 77


class Failure(Exception):
    pass


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: not installed:", " ".join(missing))
        sys.exit(SKIPPED)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, text=True, capture_output=True, **kwargs).stdout


def expected_files():
    with open(os.path.join(HERE, "installed_files.txt")) as f:
        return sorted(line.strip() for line in f if line.strip() and not line.startswith("#"))


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(found)


def compare_files(found, what):
    expected = expected_files()
    if found != expected:
        extra = sorted(set(found) - set(expected))
        missing = sorted(set(expected) - set(found))
        raise Failure(f"{what}: not the files of installed_files.txt; extra {extra}, missing {missing}")


def validate_desktop_files(root, program):
    """Validates the desktop entry of an installed tree whose prefix is root,
    and that the entry starts the program by its installed path, so no PATH is needed."""
    desktop = os.path.join(root, "share/applications/avilowin.desktop")
    with open(desktop) as entry:
        if f"Exec={program} %f\n" not in entry.read():
            raise Failure(f"{desktop}: the entry does not start {program}")
    result = subprocess.run(["desktop-file-validate", desktop], text=True, capture_output=True)
    if result.returncode != 0 or result.stdout.strip():
        raise Failure(f"desktop-file-validate {desktop}:\n{result.stdout}{result.stderr}")


# The program's file types: each glob's type and the comment a file manager shows for it.
OWN_TYPES = {
    "*.pla": ("application/x-avilowin-plane", "AviloWin plane file"),
    "*.avf": ("application/x-avilowin-flight", "AviloWin flight recording"),
}
SYSTEM_MIME = "/usr/share/mime/packages"


def check_file_types(share):
    """Builds a MIME database of the system's packages and the installed one, as
    update-mime-database does on the desktop, and checks that each of the program's globs
    weighs more than any other type's of the same pattern, and names its type's comment."""
    need("update-mime-database")
    with tempfile.TemporaryDirectory() as work:
        packages = os.path.join(work, "mime", "packages")
        os.makedirs(packages)
        if os.path.isdir(SYSTEM_MIME):
            for name in os.listdir(SYSTEM_MIME):
                shutil.copy(os.path.join(SYSTEM_MIME, name), packages)
        shutil.copy(os.path.join(share, "mime", "packages", "avilowin.xml"), packages)
        run("update-mime-database", os.path.join(work, "mime"))
        weights = {}
        with open(os.path.join(work, "mime", "globs2")) as globs:
            for line in globs:
                if not line.startswith("#"):
                    weight, mime, pattern = line.rstrip("\n").split(":")[:3]
                    weights.setdefault(pattern, []).append((int(weight), mime))
        for pattern, (mime, comment) in OWN_TYPES.items():
            ranked = sorted(weights.get(pattern, []), reverse=True)
            if not ranked or ranked[0][1] != mime or len(ranked) > 1 and ranked[1][0] >= ranked[0][0]:
                raise Failure(f"{pattern}: the program's type does not outweigh the others: {ranked}")
            with open(os.path.join(work, "mime", *mime.split("/")) + ".xml") as described:
                if f"<comment>{comment}</comment>" not in described.read():
                    raise Failure(f"{mime}: no comment {comment!r}")


def install_into(build, prefix):
    run("cmake", "--install", build, "--prefix", prefix)


def check_tree(build):
    need("desktop-file-validate")
    with tempfile.TemporaryDirectory() as work:
        install_into(build, work)
        compare_files(files_under(work), "cmake --install")
        validate_desktop_files(work, os.path.join(work, "bin/avilowin"))
        check_file_types(os.path.join(work, "share"))


# Lintian's warnings that the package accepts, each for a reason:
ACCEPTED_LINTIAN_WARNINGS = {
}


def check_package(build):
    need("cpack", "dpkg-deb", "lintian", "desktop-file-validate")
    with tempfile.TemporaryDirectory() as work:
        run("cpack", "-G", "DEB", "-B", work, "--config", os.path.join(build, "CPackConfig.cmake"))
        debs = [os.path.join(work, n) for n in os.listdir(work) if n.endswith(".deb")]
        if len(debs) != 1:
            raise Failure(f"cpack made {len(debs)} packages")
        listing = run("dpkg-deb", "-c", debs[0])
        found = []
        for line in listing.splitlines():
            path = line.split()[-1] if " -> " not in line else line.split(" -> ")[0].split()[-1]
            if not line.startswith("d"):
                found.append(path.removeprefix("./usr/").replace("games/", "bin/", 1))
        compare_files(sorted(found), "dpkg-deb -c")
        result = subprocess.run(["lintian", "--tag-display-limit", "0", debs[0]], text=True, capture_output=True)
        lines = result.stdout.splitlines()
        print(result.stdout, end="")
        errors = [l for l in lines if l.startswith("E:")]
        warnings = [l for l in lines if l.startswith("W:") and l.split()[2] not in ACCEPTED_LINTIAN_WARNINGS]
        if errors or warnings or result.returncode not in (0, 1) and not lines:
            raise Failure("lintian:\n" + "\n".join(errors + warnings) + result.stderr)
        tree = os.path.join(work, "tree")
        run("dpkg-deb", "-x", debs[0], tree)
        validate_desktop_files(os.path.join(tree, "usr"), "/usr/games/avilowin")
        check_file_types(os.path.join(tree, "usr", "share"))
        # CPack writes no maintainer scripts, and none is needed: shared-mime-info watches
        # /usr/share/mime/packages with a dpkg file trigger and rebuilds the database when a
        # package adds or removes a file there. Qt's core library depends on it.
        control = run("dpkg-deb", "-f", debs[0], "Depends")
        if "libqt6core6" not in control:
            raise Failure(f"the package does not depend on Qt's core library: {control}")
        triggers = "/var/lib/dpkg/info/shared-mime-info.triggers"
        if os.path.exists(triggers):
            with open(triggers) as declared:
                if "/usr/share/mime/packages" not in declared.read().split():
                    raise Failure(f"{triggers}: no trigger on /usr/share/mime/packages")
        check_description(run("dpkg-deb", "-f", debs[0], "Description"))
        print(run("dpkg-deb", "-f", debs[0], "Package", "Version", "Depends"), end="")


def check_description(field):
    """A package's description is its summary, then lines of text that each begin with one space;
    a line that begins with something else (a ";" of a CMake list) is refused."""
    summary, *lines = field.rstrip("\n").split("\n")
    bad = [line for line in lines if not line.startswith(" ") or line[1:2] in (" ", ";", "")]
    if not summary.strip() or not lines or bad:
        raise Failure(f"dpkg-deb -f Description: malformed lines {bad or [summary]} in:\n{field}")


class Screen:
    """Xvfb with openbox, and what is on it."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        try:
            self.open_display()
        except Failure:
            self.stop()
            raise

    def open_display(self):
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   "xvfb.log", pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb")
        self.env.pop("QT_QPA_PLATFORMTHEME", None)
        self.start(["openbox", "--sm-disable"], "openbox.log", env=self.env)
        self.wait_for(lambda: subprocess.run(["xdotool", "search", "--classname", "openbox"], env=self.env,
                                             capture_output=True).returncode == 0, "openbox did not start")

    def start(self, command, log, **kwargs):
        with open(os.path.join(self.work, log), "w") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=kwargs.pop("env", None),
                                       **kwargs)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
                process.wait()

    @staticmethod
    def wait_for(condition, failure, seconds=30):
        end = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > end:
                raise Failure(failure)
            time.sleep(0.1)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, text=True, capture_output=True).stdout.split()

    def visible(self, title):
        found = self.xdotool("search", "--onlyvisible", "--name", title)
        return found[0] if found else None

    def shows(self, window, check, shot):
        """Runs a check of check_screen.py on a screenshot of the window."""
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window))
        run("import", "-window", "root", "-depth", "8", f"ppm:{shot}", env=self.env)
        result = subprocess.run([sys.executable, CHECK_SCREEN, check, shot, fields["X"], fields["Y"],
                                 fields["WIDTH"], fields["HEIGHT"]], text=True, capture_output=True)
        return result.returncode == 0


def as_other_user():
    """The command prefix that runs a program as a user who cannot write what root made: nobody,
    when the check runs as root; none otherwise, where the prefix is made read-only instead."""
    return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"] if os.geteuid() == 0 else []


def check_xvfb(build, keep):
    need("Xvfb", "openbox", "xdotool", "import")
    work = tempfile.mkdtemp()
    screen = None
    try:
        os.chmod(work, 0o755)
        prefix = os.path.join(work, "prefix")
        install_into(build, prefix)
        if os.geteuid() != 0:
            run("chmod", "-R", "a-w", prefix)
        user = as_other_user()
        home = os.path.join(work, "home")
        config = os.path.join(home, "config")
        os.makedirs(os.path.join(config, "avilowin"))
        with open(os.path.join(config, "avilowin", "AviloWin.ini"), "w") as f:
            f.write("[config]\nweather=CLEAR\n")
        if user:
            run("chown", "-R", "nobody:nogroup", home)
        for folder in (prefix, os.path.join(prefix, "bin"), os.path.join(prefix, "share", "avilowin")):
            if subprocess.run(user + ["test", "-w", folder]).returncode == 0:
                raise Failure(f"the user who runs the program can write {folder}")

        screen = Screen(work)
        env = dict(screen.env, HOME=home, XDG_CONFIG_HOME=config, XDG_CONFIG_DIRS=os.path.join(work, "no-xdg"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_DATA_DIRS=os.path.join(work, "no-xdg"))
        program = screen.start(user + [os.path.join(prefix, "bin", "avilowin")], "avilowin.log", env=env, cwd=home)
        screen.wait_for(lambda: screen.visible("^AviloWin$") or screen.visible("^Error$") or program.poll() is not None,
                        "the main window did not come up")
        if screen.visible("^Error$"):
            raise Failure("the plane-file question came up: the installed planes were not found")
        window = screen.visible("^AviloWin$")
        if window is None:
            raise Failure(f"the program ended with {program.returncode} before its window came up")
        shot = os.path.join(work, "scene.ppm")
        screen.wait_for(lambda: screen.shows(window, "scene", shot), "no blue sky over green ground was drawn")
        screen.xdotool("windowactivate", "--sync", window)
        screen.xdotool("key", "alt+f")
        time.sleep(0.5)
        screen.xdotool("key", "x")
        screen.wait_for(lambda: program.poll() is not None, "File > Exit did not end the program")
        if program.returncode != 0:
            raise Failure(f"the program ended with {program.returncode} after Exit")
    except Failure:
        if keep:
            os.makedirs(keep, exist_ok=True)
            for name in os.listdir(work):
                if name.endswith((".ppm", ".log")):
                    shutil.copy(os.path.join(work, name), keep)
            print("screenshots and logs are in", keep)
        raise
    finally:
        if screen:
            screen.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    check, build = sys.argv[1], os.path.abspath(sys.argv[2])
    keep = sys.argv[3] if len(sys.argv) > 3 else None
    try:
        {"tree": lambda: check_tree(build), "package": lambda: check_package(build),
         "xvfb": lambda: check_xvfb(build, keep)}[check]()
    except (Failure, subprocess.CalledProcessError) as e:
        detail = f"\n{e.stdout or ''}{e.stderr or ''}" if isinstance(e, subprocess.CalledProcessError) else ""
        print(f"FAILED: {e}{detail}")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
