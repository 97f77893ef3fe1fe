#!/usr/bin/env python3
"""scripts/wine-prefix.sh: the Wine prefix is booted and given its fonts when it is new or what
made it has changed, and left alone otherwise, so that a start of the run command beside another
program of the prefix starts no second set of Wine's system processes. Wine itself is replaced by
stand-ins on PATH that record each call."""
import os
import stat
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "wine-prefix.sh")

STANDIN = """#!/usr/bin/env bash
echo "$(basename "$0") $*" >>"$WINE_CALLS"
case "$(basename "$0") $1" in
  "wine --version") echo "${WINE_STANDIN_VERSION:-wine-8.0}" ;;
  "wineboot -i") mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/system.reg" ;;
esac
"""


class WinePrefix(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.bin = os.path.join(root, "bin")
        os.makedirs(self.bin)
        for name in ("wine", "wineboot", "wineserver"):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(STANDIN)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        self.prefix = os.path.join(root, "prefix")
        self.calls = os.path.join(root, "calls")

    def tearDown(self):
        self.tmp.cleanup()

    def prepare(self, version="wine-8.0"):
        """Runs the script; answers the Wine commands it started, wine --version left out."""
        open(self.calls, "w").close()
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                   WORDMERE_WINEPREFIX=self.prefix, WINE_CALLS=self.calls, WINE_STANDIN_VERSION=version)
        r = subprocess.run(["bash", SCRIPT], env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        with open(self.calls) as f:
            return [c for c in f.read().splitlines() if c != "wine --version"]

    def test_a_new_prefix_is_made_and_given_its_fonts_once(self):
        first = self.prepare()
        self.assertTrue(any(c.startswith("wineboot") for c in first), first)
        self.assertTrue(any(c.startswith("wine regedit") for c in first), first)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "system.reg")))
        for _ in range(2):
            self.assertEqual(self.prepare(), [])

    def test_a_changed_wine_or_a_lost_record_prepares_it_again(self):
        self.prepare()
        again = self.prepare(version="wine-9.0")
        self.assertIn("wineboot -i", again)
        self.assertTrue(any(c.startswith("wine regedit") for c in again), again)
        self.assertEqual(self.prepare(version="wine-9.0"), [])
        os.remove(os.path.join(self.prefix, ".wordmere-prefix"))
        self.assertIn("wineboot -i", self.prepare(version="wine-9.0"))


if __name__ == "__main__":
    unittest.main()
