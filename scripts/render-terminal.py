#!/usr/bin/python3
"""Draws a terminal's screen, as tmux captured it with its colours, into a PNG picture.

Usage: render-terminal.py <capture> <cursor column> <cursor row> <columns> <rows> <output.png>

<capture> is the output of `tmux capture-pane -e -p`: the rows of the screen with their SGR
colour sequences. Each character is drawn at its own cell in IPAGothic, whose single-byte
characters are exactly half as wide as its double-byte ones, as a terminal draws the grid: a
character that East Asian width calls wide or full takes two cells. The cursor is the program's
bar at its cell. Colours: the 8 and 16 standard ones, the 256 of xterm and 24-bit ones.
"""

import re
import sys
import unicodedata

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
FONT_SIZE = 20
CELL_WIDTH = FONT_SIZE // 2
CELL_HEIGHT = 22
MARGIN = 8
DEFAULT_FOREGROUND = (204, 204, 204)
DEFAULT_BACKGROUND = (0, 0, 0)
STANDARD = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
            (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
            (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def xterm_color(n):
    if n < 16:
        return STANDARD[n]
    if n < 232:
        n -= 16
        levels = [0, 95, 135, 175, 215, 255]
        return (levels[n // 36], levels[n // 6 % 6], levels[n % 6])
    grey = 8 + (n - 232) * 10
    return (grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.foreground = None
        self.background = None
        self.reverse = False

    def apply(self, parameters):
        codes = [int(p) if p else 0 for p in re.split("[;:]", parameters)] if parameters else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.reset()
            elif code == 7:
                self.reverse = True
            elif code == 27:
                self.reverse = False
            elif 30 <= code <= 37 or 90 <= code <= 97:
                self.foreground = STANDARD[code - 30 if code < 90 else code - 82]
            elif 40 <= code <= 47 or 100 <= code <= 107:
                self.background = STANDARD[code - 40 if code < 100 else code - 92]
            elif code == 39:
                self.foreground = None
            elif code == 49:
                self.background = None
            elif code in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    color, i = xterm_color(codes[i + 2]), i + 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    color, i = tuple(codes[i + 2:i + 5]), i + 4
                else:
                    color = None
                if code == 38:
                    self.foreground = color
                else:
                    self.background = color
            i += 1

    def colors(self):
        foreground = self.foreground or DEFAULT_FOREGROUND
        background = self.background or DEFAULT_BACKGROUND
        return (background, foreground) if self.reverse else (foreground, background)


def cells(line, pen):
    """The characters of one captured row with their colours and widths."""
    at = 0
    for match in SGR.finditer(line + "\x1b[m"):
        for character in line[at:match.start()]:
            if character == "\x1b":
                continue
            wide = unicodedata.east_asian_width(character) in ("W", "F")
            yield character, 2 if wide else 1, pen.colors()
        if match.start() < len(line):
            pen.apply(match.group(1))
        at = match.end()


def main():
    capture, column, row, columns, rows, output = sys.argv[1:7]
    column, row, columns, rows = int(column), int(row), int(columns), int(rows)
    font = ImageFont.truetype(FONT, FONT_SIZE)
    ascent, _ = font.getmetrics()
    top = (CELL_HEIGHT - FONT_SIZE) // 2
    image = Image.new("RGB", (columns * CELL_WIDTH + 2 * MARGIN, rows * CELL_HEIGHT + 2 * MARGIN),
                      DEFAULT_BACKGROUND)
    draw = ImageDraw.Draw(image)
    with open(capture, encoding="utf-8") as source:
        lines = source.read().split("\n")[:rows]
    pen = Pen()
    for y, line in enumerate(lines):
        x = 0
        for character, width, (foreground, background) in cells(line, pen):
            left = MARGIN + x * CELL_WIDTH
            upper = MARGIN + y * CELL_HEIGHT
            draw.rectangle([left, upper, left + width * CELL_WIDTH - 1, upper + CELL_HEIGHT - 1],
                           fill=background)
            if character != " ":
                draw.text((left, upper + top + ascent), character, font=font, fill=foreground,
                          anchor="ls")
            x += width
    left = MARGIN + column * CELL_WIDTH
    upper = MARGIN + row * CELL_HEIGHT
    draw.rectangle([left, upper, left + 1, upper + CELL_HEIGHT - 1], fill=(255, 255, 255))
    image.save(output)


if __name__ == "__main__":
    main()
