#!/usr/bin/env python3
"""scripts/run.sh and the program's "dictionaries" folder: starting again refreshes the
sample modules and never removes what the user made there (their additions module, a module
they downloaded, any other file). The script runs for real on build folders made here, with
its two test switches: no set-up or build, and no start of the program."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "run.sh")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class RunFolder(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.win32 = os.path.join(root, "win32")
        self.native = os.path.join(root, "native")
        self.run_dir = os.path.join(root, "run")
        self.dictionaries = os.path.join(self.run_dir, "dictionaries")
        write(os.path.join(self.win32, "bin", "wordmere.exe"), b"MZ program")
        write(os.path.join(self.win32, "bin", "tchk.dll"), b"MZ library")

    def tearDown(self):
        self.tmp.cleanup()

    def samples(self, files):
        """The sample build's modules: exactly these names and contents."""
        folder = os.path.join(self.native, "dictionaries")
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        for name, data in files.items():
            write(os.path.join(folder, name), data)

    def start(self, *args):
        env = dict(os.environ, WORDMERE_WIN32_BUILD=self.win32, WORDMERE_NATIVE_BUILD=self.native,
                   WORDMERE_RUN_DIR=self.run_dir, WORDMERE_RUN_NO_BUILD="1", WORDMERE_RUN_NO_START="1")
        env.pop("DISPLAY", None)
        r = subprocess.run(["bash", SCRIPT, *args], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def folder(self):
        return {name: read(os.path.join(self.dictionaries, name)) for name in sorted(os.listdir(self.dictionaries))}

    def test_the_users_files_survive_every_kind_of_start(self):
        # The user's files, as the program and the user leave them in the folder.
        users = {
            "english-german-additions.lxd": b"the user's zorbleflip entry",
            "english-french-additions.lxd": b"more user entries",
            "english-dutch.lxd": b"a module the user downloaded",
            "notes.txt": b"anything else",
        }
        self.samples({"english-french.lxd": b"sample 1", "fr.lxc": b"verbs 1"})
        self.start()
        self.assertEqual(self.folder(), {"english-french.lxd": b"sample 1", "fr.lxc": b"verbs 1"})
        self.assertEqual(read(os.path.join(self.run_dir, "wordmere.exe")), b"MZ program")
        for name, data in users.items():
            write(os.path.join(self.dictionaries, name), data)

        # (what the sample build makes this time, arguments, the sample modules expected after)
        starts = [
            ("the same modules again", {"english-french.lxd": b"sample 1", "fr.lxc": b"verbs 1"}, [],
             {"english-french.lxd": b"sample 1", "fr.lxc": b"verbs 1"}),
            ("new contents replace the old copies", {"english-french.lxd": b"sample 2", "fr.lxc": b"verbs 2"}, [],
             {"english-french.lxd": b"sample 2", "fr.lxc": b"verbs 2"}),
            ("a module the build no longer makes goes", {"english-french.lxd": b"sample 3", "de.lxc": b"verbs"}, [],
             {"english-french.lxd": b"sample 3", "de.lxc": b"verbs"}),
            ("no modules at all", {"english-french.lxd": b"sample 4"}, ["--no-modules"], {}),
            ("and back", {"english-french.lxd": b"sample 5"}, [], {"english-french.lxd": b"sample 5"}),
        ]
        for what, built, args, expected in starts:
            with self.subTest(what):
                self.samples(built)
                self.start(*args)
                self.assertEqual(self.folder(), {**users, **expected})

    def test_a_sample_module_the_user_replaced_is_refreshed_but_nothing_else_is_touched(self):
        # The list of the script's own modules names only what it copied; a name that is not
        # a plain module of the sample build (an additions module, a path) is never removed.
        self.samples({"english-french.lxd": b"sample"})
        self.start()
        with open(os.path.join(self.run_dir, ".sample-modules"), "a") as f:
            f.write("english-german-additions.lxd\n../wordmere.exe\n\n")
        write(os.path.join(self.dictionaries, "english-german-additions.lxd"), b"entries")
        write(os.path.join(self.dictionaries, "english-french.lxd"), b"changed by hand")
        self.start()
        self.assertEqual(self.folder(), {"english-french.lxd": b"sample", "english-german-additions.lxd": b"entries"})
        self.assertTrue(os.path.exists(os.path.join(self.run_dir, "wordmere.exe")))

    def test_a_folder_of_an_older_script_keeps_everything_it_holds(self):
        # No list yet: the script knows of no module of its own to remove.
        write(os.path.join(self.dictionaries, "english-german-additions.lxd"), b"entries")
        write(os.path.join(self.dictionaries, "english-spanish.lxd"), b"an older sample")
        self.samples({"english-french.lxd": b"sample"})
        self.start()
        self.assertEqual(self.folder(), {"english-french.lxd": b"sample", "english-german-additions.lxd": b"entries",
                                         "english-spanish.lxd": b"an older sample"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"])
