"""The two 16-colour icons, drawn pixel by pixel in the VGA palette.

Each icon is drawn separately at 32 x 32 and at 16 x 16 (a small icon is hand-fitted rather than
scaled down, which keeps the grid and the lines sharp).
"""

import math

from ico_writer import (BLACK, BLUE, GRAY, GREEN, LIME, NAVY, OLIVE, SILVER, TRANSPARENT, WHITE,
                        YELLOW)


def _blank(size):
    return [[TRANSPARENT] * size for _ in range(size)]


def _fill(grid, x0, y0, x1, y1, colour):
    """Fills the rectangle with inclusive corners."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            grid[y][x] = colour


def _frame(grid, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        grid[y0][x] = colour
        grid[y1][x] = colour
    for y in range(y0, y1 + 1):
        grid[y][x0] = colour
        grid[y][x1] = colour


def _wave(grid, x0, x1, mid, amplitude, periods, colour):
    """A sine trace from x0 to x1, joined column to column so it never breaks up."""
    previous = None
    for x in range(x0, x1 + 1):
        phase = (x - x0) / (x1 - x0) * periods * 2 * math.pi
        y = round(mid - amplitude * math.sin(phase))
        if previous is None:
            previous = y
        low, high = sorted((previous, y))
        # Bridge a steep step half in the previous column and half in this one.
        for yy in range(low, high + 1):
            grid[yy][x] = colour
        previous = y


def _monitor(size):
    """The program's icon: a monitor whose screen shows a green grid and a white wave."""
    g = _blank(size)
    if size == 32:
        _fill(g, 1, 1, 30, 24, SILVER)          # bezel
        _frame(g, 1, 1, 30, 24, BLACK)
        for x in range(2, 30):                  # lit top edge, shaded bottom edge
            g[2][x] = WHITE
            g[23][x] = GRAY
        for y in range(2, 24):
            g[y][2] = WHITE
            g[y][29] = GRAY
        _frame(g, 3, 3, 28, 21, GRAY)           # screen recess
        _fill(g, 4, 4, 27, 20, BLACK)           # screen
        for x in (8, 12, 16, 20, 24):
            for y in range(4, 21):
                g[y][x] = GREEN
        for y in (8, 12, 16):
            for x in range(4, 28):
                g[y][x] = GREEN
        _wave(g, 4, 27, 12, 5, 1.5, WHITE)
        g[22][26] = LIME                        # power lamp
        g[22][27] = LIME
        _fill(g, 12, 25, 19, 27, GRAY)          # neck
        _frame(g, 12, 24, 19, 27, BLACK)
        _fill(g, 7, 28, 24, 30, SILVER)         # foot
        _frame(g, 7, 28, 24, 30, BLACK)
        for x in range(8, 24):
            g[29][x] = WHITE if x < 16 else SILVER
    else:
        _fill(g, 0, 0, 15, 12, SILVER)
        _frame(g, 0, 0, 15, 12, BLACK)
        _fill(g, 2, 2, 13, 10, BLACK)
        for x in (5, 8, 11):
            for y in range(2, 11):
                g[y][x] = GREEN
        for y in (4, 8):
            for x in range(2, 14):
                g[y][x] = GREEN
        _wave(g, 2, 13, 6, 3, 1.5, WHITE)
        g[11][13] = LIME
        _fill(g, 6, 13, 9, 13, GRAY)
        _fill(g, 3, 14, 12, 15, SILVER)
        _frame(g, 3, 14, 12, 15, BLACK)
    return g


# A '$' mark for the coin, as text rows ('#' is ink).
_DOLLAR_32 = [
    "..#..",
    ".####",
    "#.#..",
    "#.#..",
    ".###.",
    "..#.#",
    "..#.#",
    "####.",
    "..#..",
]

_DOLLAR_16 = [
    "..#..",
    ".####",
    "#.#..",
    ".###.",
    "..#.#",
    "####.",
    "..#..",
]


def _disc(grid, cx, cy, radius, colour):
    for y in range(len(grid)):
        for x in range(len(grid)):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2:
                grid[y][x] = colour


def _coin_on_bus(size):
    """The main window's icon: a gold coin above a multi-drop bus line with three taps."""
    g = _blank(size)
    if size == 32:
        _disc(g, 16, 11.5, 10.2, BLACK)
        _disc(g, 16, 11.5, 9.6, OLIVE)
        _disc(g, 15.5, 11, 8.4, YELLOW)
        _disc(g, 16, 11.5, 6.2, OLIVE)
        _disc(g, 15.8, 11.3, 5.4, YELLOW)
        for row, text in enumerate(_DOLLAR_32):
            for col, mark in enumerate(text):
                if mark == '#':
                    g[7 + row][14 + col] = OLIVE
        # Glint on the rim.
        g[5][11] = WHITE
        g[6][10] = WHITE
        _fill(g, 0, 24, 31, 25, NAVY)                   # bus line
        for x in (5, 16, 26):                           # drops to three peripherals
            _fill(g, x, 26, x, 27, NAVY)
            _fill(g, x - 2, 28, x + 2, 31, BLUE)
            _frame(g, x - 2, 28, x + 2, 31, NAVY)
        _fill(g, 16, 22, 16, 23, NAVY)                  # the coin's own tap onto the line
    else:
        _disc(g, 8, 6, 6, BLACK)
        _disc(g, 8, 6, 5.1, OLIVE)
        _disc(g, 7.7, 5.7, 4.2, YELLOW)
        for row, text in enumerate(_DOLLAR_16):
            for col, mark in enumerate(text):
                if mark == '#':
                    g[2 + row][6 + col] = OLIVE
        g[3][4] = WHITE
        _fill(g, 0, 12, 15, 12, NAVY)
        for x in (2, 8, 13):
            g[13][x] = NAVY
            _fill(g, x - 1, 14, x + 1, 15, BLUE)
    return g


def program_icon_images():
    """The program's icon: 32 x 32 first, then 16 x 16."""
    return [_monitor(32), _monitor(16)]


def main_window_icon_images():
    """The main window's icon: 32 x 32 first, then 16 x 16."""
    return [_coin_on_bus(32), _coin_on_bus(16)]
