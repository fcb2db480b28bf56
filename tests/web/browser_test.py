#!/usr/bin/python3
"""quillmark-library serve in a real browser: Debian's Chromium, headless, driven by Selenium,
over a library of disk images made here by mkfs.fat and mtools and recorded by the tools.

    browser_test.py BIN_DIR [SCREENSHOT_DIR]

BIN_DIR holds quillmark-library (the build's src folder). With SCREENSHOT_DIR, the pictures of
the collection page and of a disk page are written there too. Exits 0 when every check
passed, 1 when one failed, 77 (skipped) when Chromium or Selenium is not installed."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support import expected_conditions as shown
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("python3-selenium is not installed")
    sys.exit(77)

BIN = sys.argv[1]
PICTURES = sys.argv[2] if len(sys.argv) > 2 else None
LIBRARY_TOOL = os.path.join(BIN, "quillmark-library")
CANARY = "window.qmCanary"
# Names and comments a hostile disk or user may give: markup, an attribute break-out, quotes
# and control bytes. Each must show as the text it is, and no script of theirs may run.
HOSTILE_NAME = '<script>window.qmCanary=1;<svg onload=window.qmCanary=4>.txt'
HOSTILE_BREAKOUT = '"><img src=x onerror="window.qmCanary=2">'
HOSTILE_COMMENT = "<script>window.qmCanary=3</script> it's \"quoted\" \x01\x1b[2J"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options)


class Fixtures:
    """The disks, the configuration and the library, in a folder of their own."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="qm-web-")
        self.env = dict(os.environ, MTOOLS_SKIP_CHECK="1", TZ="UTC", LC_ALL="C.UTF-8",
                        HOME=self.root, XDG_CONFIG_HOME=self.root + "/config",
                        XDG_DATA_HOME=self.root + "/data")
        self.env.pop("QM4_LIBRARY", None)
        self.env.pop("QM4_RENDER", None)
        os.makedirs(self.root + "/config/quillmark")
        # Printer codes for an Epson, drive A, format 1, size 1, LPT1.
        fields = ["4.8", "N", "A", "1", "1", "1", "027087049", "027087048", "015", "018",
                  "027069", "027070", "027083049", "027084", "027051018", "027064",
                  "Labels by Quillmark"]
        with open(self.root + "/config/quillmark/QUILMARK.CFG", "w", newline="") as config:
            config.write("".join(field + "\r\n" for field in fields))

    def image(self, name, label, files):
        """A 1.44 MB FAT12 image holding `files` ({"DIR/NAME": bytes}) below their folders."""
        path = os.path.join(self.root, name)
        run("mkfs.fat", "-C", "-n", label, path, "1440", env=self.env)
        made = set()
        for inside, data in files.items():
            parts = inside.split("/")
            for depth in range(1, len(parts)):
                folder = "/".join(parts[:depth])
                if folder not in made:
                    run("mmd", "-i", path, "::" + folder, env=self.env)
                    made.add(folder)
            local = os.path.join(self.root, "file")
            with open(local, "wb") as out:
                out.write(data)
            run("mcopy", "-i", path, local, "::" + inside, env=self.env)
        return path

    def library(self, *arguments):
        return run(LIBRARY_TOOL, *arguments, env=self.env).stdout


class Server:
    """quillmark-library serve, started with `arguments`, stopped by SIGTERM."""

    def __init__(self, fixtures, *arguments):
        self.process = subprocess.Popen([LIBRARY_TOOL, "serve", *arguments], env=fixtures.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True)
        self.lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("serve ended: " + "".join(self.lines))
            self.lines.append(line)
            if line.startswith("Ctrl+C"):
                break
        self.urls = [line.split()[0] for line in self.lines if line.startswith("  http://")]
        self.url = self.urls[0].split("?")[0].rstrip("/")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        rest = self.process.communicate(timeout=10)[0]
        return self.process.returncode, rest


def fetch(url, data=None, headers=None):
    """The status and body of a request made without a browser."""
    request = urllib.request.Request(url, data=data, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=10) as answer:
            return answer.status, answer.read().decode("utf-8", "replace")
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode("utf-8", "replace")


def curl(*arguments):
    """curl's exit status and the HTTP status it got ("000" when it could not connect)."""
    done = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "--max-time",
                           "5", *arguments], capture_output=True, text=True)
    return done.returncode, done.stdout


def browser():
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("chromium or chromium-driver is not installed")
        sys.exit(77)
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1200,900",
                     "--force-device-scale-factor=1"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


def canary_silent(driver, where):
    check(driver.execute_script("return typeof " + CANARY + " === 'undefined'"),
          where + ": a script from a disk or a comment ran")


def browse(driver, server, fixtures, disk_id, hostile_id, prn):
    wait = WebDriverWait(driver, 10)
    # The collection: its counts and the disks read last.
    driver.get(server.url + "/")
    counts = driver.find_element(By.ID, "counts").text
    check("Disks\n2" in counts or "Disks 2" in counts.replace("\n", " "),
          "the collection counts 2 disks: " + counts)
    if PICTURES:
        driver.save_screenshot(os.path.join(PICTURES, "web-collection.png"))

    # Search as you type: the hit appears without the form being sent.
    box = driver.find_element(By.ID, "search-box")
    box.send_keys("SLOT1")
    wait.until(shown.text_to_be_present_in_element((By.ID, "search-results"),
                                                   "GAMES\\SAVES\\DEEP\\SLOT1.SAV"))
    check(driver.current_url.rstrip("/") == server.url, "typing sent the form")
    # The same search with the script's help gone: the form is sent, the page answers.
    driver.get(server.url + "/search?q=" + urllib.request.quote("*.SAV"))
    check("SLOT1.SAV" in driver.find_element(By.ID, "hits").text, "a wildcard search finds *.SAV")

    # The disk, its every level, a file three folders down.
    driver.find_element(By.LINK_TEXT, "TREE").click()
    wait.until(shown.presence_of_element_located((By.ID, "tree")))
    tree = driver.find_element(By.ID, "tree")
    deep = [item for item in tree.find_elements(By.CSS_SELECTOR, "li")
            if item.text.startswith("SLOT1.SAV")]
    check(len(deep) == 1 and deep[0].is_displayed(), "the deep file shows in the tree")
    check("GAMES/SAVES/DEEP/SLOT1.SAV" in tree.text, "the tree gives the long path")
    if PICTURES:
        driver.save_screenshot(os.path.join(PICTURES, "web-disk.png"))

    # A comment typed into its field is recorded as the program records one.
    field = driver.find_element(By.ID, "file-comment-1")
    field.clear()
    field.send_keys("typed in the browser")
    field.submit()
    wait.until(shown.presence_of_element_located((By.ID, "tree")))
    shown_text = fixtures.library("show", str(disk_id))
    check("typed in the browser" in shown_text, "show gives the comment typed:\n" + shown_text)
    check("comment" in fixtures.library("events", str(disk_id)), "the comment is an event")

    # Print labels: the bytes quillmark-library print sends for the same disk.
    driver.find_element(By.CSS_SELECTOR, "#print button").click()
    wait.until(shown.presence_of_element_located((By.ID, "message")))
    check("were sent to" in driver.find_element(By.ID, "message").text, "the print's outcome shows")
    check("Printed: 1 time" in fixtures.library("show", str(disk_id)), "the print is recorded")
    cli = os.path.join(fixtures.root, "cli.prn")
    fixtures.library("print", str(disk_id), "--port", cli)
    with open(prn, "rb") as web, open(cli, "rb") as tool:
        check(web.read() == tool.read(), "the page printed the bytes quillmark-library print does")
    check("Printed: 2 times" in fixtures.library("show", str(disk_id)),
          "the print from the tool is recorded too")

    # The labels at their true size: a CSS inch is 96 pixels at 100%.
    driver.get(server.url + "/disk/%d/labels?stock=1&format=1" % disk_id)
    width = driver.execute_script(
        "return document.getElementById('preview').getBoundingClientRect().width")
    note = driver.find_element(By.CSS_SELECTOR, "p.note").text
    inches = float(re.search(r"([0-9.]+) by", note).group(1))
    check(abs(width / 96 - inches) < 0.02,
          "the preview is %.3f in wide, not the %.2f in drawn" % (width / 96, inches))
    check(abs(inches - 8.5) < 0.01, "the labels are drawn 8.5 in wide on continuous paper")

    # The hostile disk: its names and comments show as text, and nothing of theirs runs.
    driver.get(server.url + "/disk/%d" % hostile_id)
    page = driver.find_element(By.TAG_NAME, "main").text
    check(HOSTILE_NAME in page, "a name with markup shows as text")
    check(HOSTILE_BREAKOUT.strip() in page, "an attribute break-out shows as text")
    check("it's \"quoted\" \u263a\u2190[2J" in page, "quotes and control bytes of a name show as text")
    typed = driver.find_element(By.ID, "disk-comment-1").get_attribute("value")
    check(typed == HOSTILE_COMMENT.replace("\x01", "\u263a").replace("\x1b", "\u2190"),
          "the hostile disk comment shows as typed: %r" % typed)
    check(not driver.find_elements(By.CSS_SELECTOR, "main img, main script"),
          "markup from the disk became elements")
    canary_silent(driver, "the hostile disk's page")
    for page_url in ("/", "/search?q=script", "/duplicates", "/disk/%d/labels" % hostile_id):
        driver.get(server.url + page_url)
        canary_silent(driver, page_url)


def refusals(server, fixtures, disk_id):
    port = server.url.rsplit(":", 1)[1]
    # A write without the session's token, and a page asked for under a foreign name.
    status, _ = fetch(server.url + "/disk/%d/file-comment" % disk_id, b"row=1&text=forged",
                      {"Content-Type": "application/x-www-form-urlencoded"})
    check(status == 403, "a POST without the token: %d, not 403" % status)
    check("forged" not in fixtures.library("show", str(disk_id)), "the forged comment was kept")
    code, status = curl("-H", "Host: attacker.example:" + port, server.url + "/")
    check(status == "403", "a foreign Host: %s, not 403" % status)
    code, status = curl(server.url + "/disk/%d/print" % disk_id)
    check(status == "405", "a GET of the print: %s, not 405" % status)
    # Bounded: a form far larger than the site's, headers larger than a connection's memory.
    status, _ = fetch(server.url + "/disk/%d/print" % disk_id, b"a" * 20000,
                      {"Content-Type": "application/x-www-form-urlencoded"})
    check(status == 413, "a 20 KB form: %d, not 413" % status)
    code, status = curl("-H", "X-Large: " + "b" * 40000, server.url + "/")
    check(status == "431", "40 KB of headers: %s, not 431" % status)
    # A sheet is one of those shipped, never a path the render tool would read.
    code, status = curl(server.url + "/disk/%d/labels.pdf?sheet=..%%2F..%%2Fetc%%2Fx" % disk_id)
    check(status == "404", "a sheet outside the shipped ones: %s, not 404" % status)
    code, status = curl(server.url + "/disk/%d/labels.pdf?sheet=avery-5161" % disk_id)
    check(status == "200", "the PDF on a shipped sheet: %s" % status)
    # Without --listen, nothing but loopback is listened on.
    others = [address for address in run("hostname", "-I").stdout.split()
              if not address.startswith("127.") and address != "::1"]
    for address in others:
        host = "[%s]" % address if ":" in address else address
        code, status = curl("http://%s:%s/" % (host, port))
        check(code == 7 and status == "000",
              "%s answered on a non-loopback address: %s" % (host, status))


def listen_everywhere(fixtures):
    """--listen 0.0.0.0: a page only with the access token, which the server prints."""
    server = Server(fixtures, "--listen", "0.0.0.0:0", "--read-only")
    try:
        with_token = server.urls[0]
        check("?token=" in with_token, "no access token printed: " + with_token)
        bare = with_token.split("?")[0]
        status, _ = fetch(bare)
        check(status == 403, "a page without the token: %d, not 403" % status)
        token = with_token.split("=", 1)[1]
        status, _ = fetch(bare + "?token=" + token[:-1] + ("0" if token[-1] != "0" else "1"))
        check(status == 403, "a page with a wrong token: %d, not 403" % status)
        status, body = fetch(with_token)
        check(status == 200 and "The disk library" in body, "the page with the token")
        check("file-comment" not in fetch(bare.rstrip("/") + "/disk/1?token=" + token)[1],
              "--read-only offers comment fields")
    finally:
        server.stop()


def main():
    fixtures = Fixtures()
    try:
        tree = fixtures.image("tree.img", "TREE", {
            "README.TXT": b"read me\r\n",
            "GAMES/SAVES/DEEP/SLOT1.SAV": b"saved game",
            "GAMES/CHESS.EXE": b"MZ" + bytes(100),
        })
        fixtures.library("add", tree)
        hostile = os.path.join(fixtures.root, "hostile")
        os.makedirs(hostile)
        for name in (HOSTILE_NAME, HOSTILE_BREAKOUT, "it's \"quoted\" \x01\x1b[2J"):
            with open(os.path.join(hostile.encode(), name.encode()), "wb") as out:
                out.write(b"x")
        fixtures.library("add", hostile)
        disks = fixtures.library("list").splitlines()[1:]
        disk_id = next(int(line.split()[0]) for line in disks if " TREE " in line)
        hostile_id = next(int(line.split()[0]) for line in disks if " TREE " not in line)
        fixtures.library("set", str(hostile_id), "--accession", HOSTILE_BREAKOUT)
        prn = os.path.join(fixtures.root, "web.prn")
        server = Server(fixtures, "--port", prn)
        try:
            check(server.urls[0].startswith("http://127.0.0.1:") and "?token" not in server.urls[0],
                  "serve listens on 127.0.0.1 without a token: " + server.urls[0])
            # A hostile comment, typed through the page's own form with its token.
            driver = browser()
            try:
                driver.get(server.url + "/disk/%d" % hostile_id)
                field = driver.find_element(By.ID, "disk-comment-1")
                driver.execute_script("arguments[0].value = arguments[1]", field, HOSTILE_COMMENT)
                field.submit()
                WebDriverWait(driver, 10).until(shown.presence_of_element_located((By.ID, "facts")))
                browse(driver, server, fixtures, disk_id, hostile_id, prn)
            finally:
                driver.quit()
            refusals(server, fixtures, disk_id)
        finally:
            status, rest = server.stop()
            check(status == 0 and "stopped" in rest, "SIGTERM stops serve cleanly: %d %s" % (status, rest))
        listen_everywhere(fixtures)
    finally:
        shutil.rmtree(fixtures.root, ignore_errors=True)
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("browser: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
