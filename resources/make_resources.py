#!/usr/bin/python3
"""Renders the program's icons and board pictures into icons/ and pictures/.

A developer tool, run by hand after changing a drawing; its output is committed. It needs Python 3
with PIL (Debian's python3-pil) and the DejaVu fonts (fonts-dejavu-core). Every picture is drawn
from the code under source/ and the pin tables in source/pin_tables.json; noise is seeded, so a
second run writes the same bytes.

    /usr/bin/python3 resources/make_resources.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep source/ free of __pycache__
sys.path.insert(0, os.path.join(HERE, 'source'))

import ico_writer  # noqa: E402
import icons  # noqa: E402
import logo  # noqa: E402
import photo  # noqa: E402
import sorvik_drawings  # noqa: E402
import tamrel_drawings  # noqa: E402

ICO_SIZE = 1078


def _write_ico(name, images):
    data = ico_writer.ico_bytes(images)
    if len(data) != ICO_SIZE:
        raise SystemExit(f'{name}: {len(data)} bytes, expected {ICO_SIZE}')
    with open(os.path.join(HERE, 'icons', name), 'wb') as out:
        out.write(data)
    return images


def _save(image, name, size, **options):
    if image.size != size:
        raise SystemExit(f'{name}: drawn at {image.size}, expected {size}')
    image.save(os.path.join(HERE, 'pictures', name), **options)


def main():
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    os.makedirs(os.path.join(HERE, 'pictures'), exist_ok=True)

    program = _write_ico('quillet.ico', icons.program_icon_images())
    _write_ico('main_window.ico', icons.main_window_icon_images())
    # The desktop entry's icon: the same 32 x 32 image, as hicolor themes want PNG.
    ico_writer.grid_to_rgba(program[0]).save(os.path.join(HERE, 'icons', 'quillet3-32.png'),
                                              optimize=False)

    # Line drawings are JPEG with full-resolution colour, so thin lines keep their edges.
    jpeg = {'quality': 92, 'subsampling': 0, 'optimize': False}
    _save(sorvik_drawings.connector_edge(), 'sorvik_connector.jpg', (664, 386), **jpeg)
    _save(sorvik_drawings.leds_and_jumpers(), 'sorvik_leds_jumpers.jpg', (634, 429), **jpeg)
    _save(tamrel_drawings.layout(), 'tamrel_layout.bmp', (729, 487))
    _save(tamrel_drawings.connector_edge(), 'tamrel_connector.bmp', (768, 619))
    _save(photo.sorvik_photo(), 'sorvik_photo.jpg', (250, 185), quality=90, subsampling=2)
    _save(logo.pellward_logo(), 'pellward_logo.gif', (85, 101))


if __name__ == '__main__':
    main()
