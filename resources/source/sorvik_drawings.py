"""The two manual drawings of the Sorvik serial interface board.

connector_edge(): the front view of the connector edge and the pin tables of the power and bus
connectors. leds_and_jumpers(): the board from above with its LEDs, reset switch and jumpers.
"""

import json
import os

import parts
from canvas import LEADER, PAPER, Canvas, callout, pin_table

HERE = os.path.dirname(os.path.abspath(__file__))


def _tables():
    with open(os.path.join(HERE, 'pin_tables.json'), encoding='utf-8') as f:
        return json.load(f)


def _label_above(c, cx, y, title, detail, target_y):
    """A connector's name and kind centred above it, with a short leader down to it."""
    c.text(cx, y, title, size=11.5, face='bold', anchor='ms')
    c.text(cx, y + 13, detail, size=10, anchor='ms')
    c.line([(cx, y + 17), (cx, target_y - 2)], fill=LEADER)
    c.arrow_head((cx, target_y - 1), (cx, y + 17), size=5, fill=LEADER)


def connector_edge():
    """664 x 384 is the window's client area: its Close button covers CLOSE_BUTTON, so nothing is
    drawn there."""
    c = Canvas(664, 386, background=PAPER)
    c.text(16, 24, 'SORVIK INTERFACE  -  CONNECTOR EDGE', size=15, face='bold', anchor='ls')
    c.text(648, 24, 'front view', size=10.5, face='italic', anchor='rs')
    c.line([(16, 30), (648, 30)], width=1.5)

    strip_y = 162
    parts.edge_strip(c, 24, 640, strip_y)
    for sx in (44, 620):
        parts.standoff_front(c, sx, strip_y + 9)

    # J1: 4-pin power input.
    x0, y0, x1, y1 = parts.header4_front(c, 62, strip_y - 58)
    _label_above(c, (x0 + x1) / 2, 50, 'J1  POWER INPUT', '4-pin header', y0 - 8)

    # J2: 6-pin mini Molex bus connector.
    x0, y0, x1, y1 = parts.molex6_front(c, 266, strip_y - 84, pitch=28)
    _label_above(c, (x0 + x1) / 2, 50, 'J2  MDB BUS', '6-pin mini Molex', y0 - 9)

    # J3: 9-pin RS-232 socket to the PC.
    x0, y0, x1, y1 = parts.db9_front(c, 430, strip_y - 86)
    _label_above(c, (x0 + x1) / 2, 50, 'J3  RS-232 TO PC', '9-pin D-sub socket', y0)

    tables = _tables()
    c.line([(16, 200), (648, 200)], fill=(180, 180, 180))
    power = tables['sorvik_power']
    power_bottom = pin_table(c, 16, 226, power['title'], power['columns'], power['rows'], [36, 58, 132],
                             row_height=21)
    bus = tables['mdb_bus']
    pin_table(c, 258, 226, bus['title'], bus['columns'], bus['rows'], [36, 176], row_height=21)

    # The line settings beside the bus table, ending above the Close button; the power note under
    # the power table it belongs to.
    nx = 494
    c.text(nx, 226, 'Notes', size=12, face='bold', anchor='ls')
    serial = ['J3 connects to the PC\'s', 'serial port, COM1 to COM4:', '9600 baud, 8 data bits,',
              'no parity, 1 stop bit.']
    for i, line in enumerate(serial):
        _note(c, nx, 246 + i * 14.5, line)
    for i, line in enumerate(['The board draws its power from J1', 'or from the bus.']):
        _note(c, 16, power_bottom + 20 + i * 14.5, line)
    return c.result()


# Where frmConnector's Close button lies over the picture (7200,4800; 2055 x 735 twips), in pixels,
# with a few pixels to spare around it.
CLOSE_BUTTON = (480 - 4, 320 - 4, 617 + 4, 369 + 4)


def _note(c, x, baseline, line):
    """One line of a note, which must stay clear of the Close button and inside the client area."""
    size = 10
    x1 = x + c.text_width(line, size=size)
    top, bottom = baseline - size, baseline + 3
    bx0, by0, bx1, by1 = CLOSE_BUTTON
    if x < bx1 and x1 > bx0 and top < by1 and bottom > by0:
        raise SystemExit(f'note {line!r} lies under the Close button')
    if x1 > 648 or bottom > 384:
        raise SystemExit(f'note {line!r} falls outside the client area')
    c.text(x, baseline, line, size=size, anchor='ls')


def leds_and_jumpers():
    """The window lays its 'LED and Jumper Functions' caption over the bottom 40 pixels, so the
    drawing stays above them."""
    c = Canvas(634, 429, background=PAPER)
    c.text(16, 24, 'SORVIK INTERFACE  -  TOP VIEW', size=15, face='bold', anchor='ls')
    c.line([(16, 30), (618, 30)], width=1.5)

    bx0, by0, bx1, by1 = 196, 66, 438, 372
    parts.board(c, bx0, by0, bx1, by1)
    parts.traces(c, [
        [(236, 82), (236, 140), (218, 150)],
        [(296, 92), (296, 120)],
        [(306, 92), (306, 112), (318, 120)],
        [(372, 118), (372, 132)],
        [(396, 118), (396, 132)],
        [(300, 138), (300, 172)],
        [(360, 154), (360, 172)],
        [(386, 206), (386, 222), (366, 230)],
        [(340, 206), (340, 226), (350, 236), (366, 260)],
        [(292, 206), (292, 236)],
        [(258, 206), (258, 300), (244, 318)],
        [(330, 206), (330, 290), (366, 320)],
        [(312, 206), (312, 322)],
        [(226, 180), (226, 194)],
    ])

    # Connector edge along the top.
    parts.header_top(c, 226, by0 + 6, 4, 1, pitch=10, name='J1', name_xy=(270, by0 + 11),
                     name_anchor='lm')
    parts.header_top(c, 286, by0 + 6, 3, 2, pitch=10, name='J2', name_xy=(320, by0 + 16),
                     name_anchor='lm')
    parts.db9_top(c, 336, by0 + 9, width=80)
    parts.silk(c, 376, by0 + 25, 'J3', anchor='mm')

    parts.dip(c, 262, 120, 330, 138, 4, name='U3', part='OPTO')
    parts.dip(c, 352, 132, 424, 154, 8, name='U2', part='RS232')
    parts.regulator_top(c, 206, 146)
    parts.silk(c, 218, 142, 'U4', anchor='ms')
    parts.dip(c, 244, 172, 396, 206, 14, name='U1', part='MCU')
    parts.crystal_top(c, 318, 222, name='Y1')
    parts.capacitor_top(c, 222, 200, name='C1')
    parts.capacitor_top(c, 222, 226, name='C2')
    parts.capacitor_top(c, 286, 340, r=5, name='C3')
    parts.dip(c, 318, 322, 354, 340, 4, name='U5', part='EE')

    # LEDs down the right-hand side with their series resistors, one callout each.
    leds = [('D1', 'green', 'MAIN POWER', 'On while the board has power'),
            ('D2', 'yellow', 'BUS ACTIVITY', 'Flashes with MDB bus traffic'),
            ('D3', 'yellow', 'PC ACTIVITY', 'Flashes with RS-232 traffic'),
            ('D4', 'red', 'MODE 1', 'Lit in mode 1 (see JP1)'),
            ('D5', 'red', 'MODE 2', 'Lit in mode 2 (see JP2)')]
    for i, (ref, colour, title, detail) in enumerate(leds):
        y = 232 + i * 28
        parts.resistor_top(c, 366, y - 2)
        parts.led_top(c, 408, y, colour, name=ref, name_side='left')
        callout(c, (462, y - 5), (414, y), [f'{ref}  {title}', detail], size=10.5)

    # Reset switch and mode jumpers on the left.
    parts.tact_switch(c, 236, 336, name='SW1')
    callout(c, (178, 331), (226, 336), ['SW1  RESET', 'Restarts the board'], size=10.5,
            align='right')
    parts.jumper_block(c, 270, 246, 3, (0, 1), 'JP1')
    parts.jumper_block(c, 270, 286, 3, (1, 2), 'JP2')
    callout(c, (178, 236), (285, 251), ['JP1  MODE SELECT 1', 'Shunt 1-2: mode 1 on'],
            size=10.5, align='right')
    callout(c, (178, 280), (295, 291), ['JP2  MODE SELECT 2', 'Shunt 2-3: mode 2 off'],
            size=10.5, align='right')

    # Connector callouts.
    callout(c, (178, 70), (238, 77), ['J1  POWER INPUT', '4-pin, 24-34 VDC'], size=10.5,
            align='right')
    callout(c, (178, 110), (301, 92), ['J2  MDB BUS', '6-pin mini Molex'], size=10.5,
            align='right')
    callout(c, (462, 90), (410, 62), ['J3  RS-232', "To the PC's COM port"], size=10.5)
    callout(c, (462, 150), (424, 143), ['U2  RS-232 DRIVER'], size=10.5)

    parts.silk(c, 222, by1 - 6, 'SORVIK  REV B', size=8, anchor='ls')
    parts.silk(c, bx1 - 24, by1 - 6, 'PLW', size=8, anchor='rs')
    return c.result()
