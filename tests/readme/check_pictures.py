"""Reruns tools/pictures.py into a scratch folder and checks what it makes by
its structure, not its pixels: every picture is a PNG of the size of the one
committed in docs/images (so the committed ones are what the script makes
now), and every picture that README.md and docs/reference.md show is one of
them. ctest's readme.pictures runs it. Usage: check_pictures.py BUILD_DIR"""
import os
import re
import shutil
import struct
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IMAGES = os.path.join(REPO, "docs", "images")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(path):
    """(width, height) of a PNG file, or None for any other file."""
    with open(path, "rb") as image:
        head = image.read(24)
    if len(head) < 24 or head[:8] != PNG_SIGNATURE or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    build = os.path.abspath(sys.argv[1])
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from run_examples import skip_without_pictures

    skip_without_pictures()
    made = os.path.join(build, "readme", "pictures")
    shutil.rmtree(made, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(REPO, "tools", "pictures.py"), build, made], check=True)
    problems = []
    names = sorted(os.listdir(made))
    for name in names:
        size = png_size(os.path.join(made, name))
        committed = os.path.join(IMAGES, name)
        if size is None:
            problems.append(f"{name}: not a PNG")
        elif not os.path.exists(committed):
            problems.append(f"{name}: not committed in docs/images")
        elif png_size(committed) != size:
            problems.append(f"{name}: made {size[0]}x{size[1]}, committed {png_size(committed)}")
        elif min(size) < 100:
            problems.append(f"{name}: {size[0]}x{size[1]} is too small to show anything")
    shown = set()
    for page in ("README.md", os.path.join("docs", "reference.md")):
        folder = os.path.dirname(os.path.join(REPO, page))
        for target in re.findall(r"!\[[^\]]*\]\(([^)]+)\)", open(os.path.join(REPO, page), encoding="utf-8").read()):
            path = os.path.normpath(os.path.join(folder, target))
            if os.path.dirname(path) != IMAGES or os.path.basename(path) not in names:
                problems.append(f"{page} shows {target}, which tools/pictures.py does not make")
            shown.add(os.path.basename(path))
    problems += [f"{name}: made but shown on no page" for name in names if name not in shown]
    for problem in problems:
        print(problem)
    print(f"{len(names)} pictures made, {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
