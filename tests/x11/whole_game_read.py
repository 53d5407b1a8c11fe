#!/usr/bin/env python3
"""Reads one question off a screenshot of the question picture, as the pupil would see it.

Usage: whole_game_read.py [--state] PICTURE.ppm
       whole_game_read.py --score GAUGE.ppm
       whole_game_read.py --button BOX.ppm
       whole_game_read.py --prepare FOLDER
PICTURE is the 911 x 315 drawing area, cut out of the screen as a binary PPM. With --state, prints only
"state alpha", quickly. With --score, GAUGE is the 311 x 87 gauge and the line printed is the score written
over it, or "?" when a digit cannot be told for sure. With --button, BOX is a message box and the line printed
is "x y", the centre of its lowest button within it (OCR cannot read the small "OK" beside its icon). With
--prepare, draws the models of the faces' glyphs into FOLDER, where the pictures read later lie. Else one
line:
    state alpha question pattern answer verdict
state      posed | wrong | solved | blank (no question picture painted)
alpha      the veil's opacity over its inside, 0 to 255, measured over the white background
question   "a-b" as read from the question line, or "?"
pattern    one letter per token place, left to right: T a token in sight, E an empty place in sight,
           C a place under the cover
answer     a - b when the question line and the tokens agree, else "?"
verdict    ok, or what made the read uncertain
"""

import os
import re
import subprocess
import sys

TOKEN_X = (8, 66, 123, 181, 238, 316, 373, 431, 489, 546)
BAR_LEFT, BAR_TOP, TOKEN_TOP, TOKEN_SIZE = 110, 90, 9, 53
AMBER = (255, 192, 0)
# Spots inside the veil's inside, clear of the bar, the cover, the lines of text.
VEIL_SPOTS = ((60, 60), (400, 62), (800, 62), (800, 240))
VEIL_FRAME = (52, 150)
QUESTION_LINE = (140, 0, 720, 49)  # left, top, right, bottom of the question line
DARK = 110  # the question line is nearly black; its shadow is a mid grey


class Picture:
    def __init__(self, path):
        with open(path, "rb") as stream:
            data = stream.read()
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"{path}: not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def rgb(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.pixels[at:at + 3])

    def mean(self, left, top, size):
        sums = [0, 0, 0]
        for y in range(top, top + size):
            for x in range(left, left + size):
                for channel, value in enumerate(self.rgb(x, y)):
                    sums[channel] += value
        return tuple(total / (size * size) for total in sums)


def veil_alpha(picture):
    """The veil lies over white at these spots: its blue shows how much white comes through."""
    blues = sorted(picture.rgb(x, y)[2] for x, y in VEIL_SPOTS)
    return round(255 - blues[len(blues) // 2])


def state_of(picture, alpha):
    frame = picture.rgb(*VEIL_FRAME)
    if max(abs(a - b) for a, b in zip(frame, AMBER)) > 12:
        return "blank"
    if alpha >= 160:
        return "posed"
    if alpha >= 100:
        return "wrong"
    if alpha <= 10:
        return "solved"
    return "unknown"


def place_pattern(picture, alpha):
    """What lies under the veil at each place's centre, the veil's amber taken out again."""
    seen = 1 - alpha / 255
    letters = []
    for x in TOKEN_X:
        centre_x = BAR_LEFT + x + TOKEN_SIZE // 2
        centre_y = BAR_TOP + TOKEN_TOP + TOKEN_SIZE // 2
        mixed = picture.mean(centre_x - 6, centre_y - 6, 13)
        under = [(m - (1 - seen) * a) / seen if seen > 0.05 else m for m, a in zip(mixed, AMBER)]
        red, green = under[0], under[1]
        # A token is a dark navy disc, an empty place a light peach; the cover lies between the two.
        if green < 50 and red < 60:
            letters.append("T")
        elif green > 175 and red > 225:
            letters.append("E")
        else:
            letters.append("C")
    return "".join(letters)


def expected_pattern(a, b):
    """The cover hides b of the a tokens, whole: the leftmost ones when a > 5, b > a - 5 and b <= 9."""
    if a > 5 and b > a - 5 and b <= 9:
        covered = set(range(1, b + 1))
    else:
        covered = set(range(a - b + 1, 11))
    return "".join("C" if i in covered else "T" if i <= a else "E" for i in range(1, 11))


def read_question(picture, folder):
    """The question line, glyph by glyph against the same face's letters, digits and sign: "a-b" and the text."""
    left, top, right, bottom = QUESTION_LINE
    mask = [[sum(picture.rgb(x, y)) < 3 * DARK for x in range(left, right)] for y in range(top, bottom)]
    models = glyph_models(folder, QUESTION_FACE)
    text = "".join(closest(glyph, QUESTION_FACE, models) for glyph in glyphs(mask))
    match = re.fullmatch(r"Calcule(\d{1,2})-(\d{1,2})", text)
    if not match:
        return None, text
    return (int(match.group(1)), int(match.group(2))), text


# Both texts are read glyph by glyph. OCR of the whole score dropped digits ("37" read "3"), and OCR of the
# question took seconds of CPU on a loaded machine; so each glyph is cut out on its own and matched against the
# same face's glyphs drawn by ImageMagick: its shape at a coarse grid, its width against its height, its size.
# A glyph is sure when it lies within the face's distance of one model and twice as near to it as to any other.
INK = 100


class Face:
    def __init__(self, name, pixels, characters, grid, sure):
        self.name, self.pixels, self.characters, self.grid, self.sure = name, pixels, characters, grid, sure


SCORE_FACE = Face("Arial:bold", 64, "0123456789", (12, 18), 10)
# Smaller glyphs, a coarser grid: one pixel more or less of a 20-pixel letter must not count as another shape.
QUESTION_FACE = Face("Ubuntu:bold", 36, "Calcue0123456789-", (6, 9), 5)


def ink_mask(picture, dark):
    return [[max(picture.rgb(x, y)) < dark for x in range(picture.width)] for y in range(picture.height)]


def glyphs(mask):
    """The mask's glyphs, left to right, each cut to its own box: columns of ink between columns of none."""
    width = len(mask[0]) if mask else 0
    inked = [any(row[x] for row in mask) for x in range(width)]
    cut, x = [], 0
    while x < width:
        if not inked[x]:
            x += 1
            continue
        left = x
        while x < width and inked[x]:
            x += 1
        rows = [y for y, row in enumerate(mask) if any(row[left:x])]
        cut.append([row[left:x] for row in mask[rows[0]:rows[-1] + 1]])
    return cut


def measure(glyph, grid):
    height, width = len(glyph), len(glyph[0])
    grid_width, grid_height = grid
    cells = []
    for grid_y in range(grid_height):
        top = grid_y * height // grid_height
        bottom = max(top + 1, (grid_y + 1) * height // grid_height)
        for grid_x in range(grid_width):
            left = grid_x * width // grid_width
            right = max(left + 1, (grid_x + 1) * width // grid_width)
            inked = sum(glyph[y][x] for y in range(top, bottom) for x in range(left, right))
            cells.append(inked / ((bottom - top) * (right - left)))
    return cells, width / height, height


def distance(seen, model):
    """A capital and its small letter share a shape: the height tells them apart."""
    (cells, aspect, height), (model_cells, model_aspect, model_height) = seen, model
    return (sum((a - b) ** 2 for a, b in zip(cells, model_cells)) + 20 * (aspect - model_aspect) ** 2 +
            100 * ((height - model_height) / model_height) ** 2)


def glyph_models(folder, face):
    """The face's glyphs, drawn once and kept in the folder."""
    font = None
    models = {}
    for character in face.characters:
        path = os.path.join(folder, f"glyph_{face.name.replace(':', '_')}_{face.pixels}_{ord(character)}.ppm")
        if not os.path.exists(path):
            font = font or subprocess.run(["fc-match", "-f", "%{file}", face.name], capture_output=True, text=True,
                                          check=True).stdout
            drawn = path + ".new"
            subprocess.run(["/usr/bin/convert", "-background", "white", "-fill", "black", "-font", font,
                            "-pointsize", str(face.pixels), "-density", "72", "label:" + character, "-depth", "8",
                            f"ppm:{drawn}"], check=True)
            os.replace(drawn, path)
        (glyph,) = glyphs(ink_mask(Picture(path), 128))
        models[character] = measure(glyph, face.grid)
    return models


def closest(glyph, face, models):
    """The character whose model lies nearest, or "?" when it is not sure."""
    seen = measure(glyph, face.grid)
    (best, character), (second, _) = sorted((distance(seen, model), character) for character, model in models.items())[:2]
    return character if best <= face.sure and 2 * best <= second else "?"


def read_score(picture, folder):
    models = glyph_models(folder, SCORE_FACE)
    digits = "".join(closest(glyph, SCORE_FACE, models) for glyph in glyphs(ink_mask(picture, INK)))
    return digits if digits and "?" not in digits else "?"


def button_centre(picture):
    """A button's outline is a long grey line above and below its face; text has no such runs."""
    lines = []
    for y in range(picture.height):
        run = longest = 0
        for x in range(picture.width):
            run = run + 1 if 100 <= max(picture.rgb(x, y)) < 230 else 0
            if run > longest:
                longest, right = run, x
        if longest >= 30:
            lines.append((y, right - longest + 1, right))
    if len(lines) < 2:
        return None
    (top, left, right), (bottom, _, _) = lines[-2], lines[-1]
    return (left + right) // 2, (top + bottom) // 2


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ["--button"] and len(arguments) == 2:
        centre = button_centre(Picture(arguments[1]))
        print(f"{centre[0]} {centre[1]}" if centre else "?")
        return 0
    if arguments[:1] == ["--prepare"] and len(arguments) == 2:
        for face in (SCORE_FACE, QUESTION_FACE):
            glyph_models(arguments[1], face)
        return 0
    if arguments[:1] == ["--score"] and len(arguments) == 2:
        print(read_score(Picture(arguments[1]), os.path.dirname(os.path.abspath(arguments[1]))))
        return 0
    state_only = arguments[:1] == ["--state"]
    if state_only:
        arguments = arguments[1:]
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    picture = Picture(arguments[0])
    alpha = veil_alpha(picture)
    state = state_of(picture, alpha)
    if state_only:
        print(f"{state} {alpha}")
        return 0
    if state == "blank":
        print(f"{state} {alpha} ? ? ? no-picture")
        return 0
    pattern = place_pattern(picture, alpha)
    numbers, text = read_question(picture, os.path.dirname(os.path.abspath(arguments[0])))
    if numbers is None:
        print(f"{state} {alpha} ? {pattern} ? unreadable:{text or 'nothing'}")
        return 0
    a, b = numbers
    question = f"{a}-{b}"
    if not 1 <= b <= a <= 10:
        print(f"{state} {alpha} {question} {pattern} ? not-a-question")
        return 0
    if pattern != expected_pattern(a, b):
        print(f"{state} {alpha} {question} {pattern} ? tokens-disagree:expected_{expected_pattern(a, b)}")
        return 0
    print(f"{state} {alpha} {question} {pattern} {a - b} ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
