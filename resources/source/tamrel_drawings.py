"""The two manual drawings of the Tamrel USB interface board (saved as 24-bit BMP).

layout(): the board from above with its connectors, microcontroller, LEDs, reset switch and
jumpers. connector_edge(): the front view of the connector edge above the pin tables.
"""

import json
import os

import parts
from canvas import LEADER, PAPER, Canvas, callout, pin_table

HERE = os.path.dirname(os.path.abspath(__file__))


def _tables():
    with open(os.path.join(HERE, 'pin_tables.json'), encoding='utf-8') as f:
        return json.load(f)


def layout():
    """The window's client area is 727 x 480 with the Close button low in the middle, so the
    drawing ends above y 420."""
    c = Canvas(729, 487, background=PAPER)
    c.text(16, 24, 'TAMREL USB INTERFACE  -  BOARD LAYOUT', size=15, face='bold', anchor='ls')
    c.text(712, 24, 'component side', size=10.5, face='italic', anchor='rs')
    c.line([(16, 30), (712, 30)], width=1.5)

    bx0, by0, bx1, by1 = 212, 72, 520, 404
    parts.board(c, bx0, by0, bx1, by1)
    parts.traces(c, [
        [(252, 102), (252, 128)],
        [(276, 102), (276, 120), (290, 128)],
        [(443, 122), (443, 160), (394, 196)],
        [(451, 122), (451, 168), (400, 198)],
        [(336, 148), (336, 196)],
        [(300, 150), (300, 210), (330, 226)],
        [(404, 250), (470, 250), (480, 240)],
        [(404, 262), (472, 262), (480, 270)],
        [(404, 236), (460, 220), (480, 210)],
        [(366, 266), (366, 316), (432, 331)],
        [(350, 266), (350, 346), (432, 363)],
        [(330, 250), (300, 262), (300, 290)],
        [(334, 240), (262, 300), (262, 352)],
    ])

    # Connector edge along the top: the bus header left, the USB socket right.
    parts.header_top(c, 240, by0 + 8, 3, 2, pitch=12, name='J1', name_xy=(282, by0 + 20),
                     name_anchor='lm')
    parts.usb_b_top(c, 424, by0 + 10)
    parts.silk(c, 420, by0 + 22, 'J2', anchor='rm')

    parts.dip(c, 244, 132, 316, 150, 4, name='U3', part='BUS I/F')
    parts.regulator_top(c, 326, 110)
    parts.silk(c, 338, 106, 'U2', anchor='ms')
    parts.qfp(c, 370, 232, 62, 11, name='U1', part='MCU')
    parts.crystal_top(c, 284, 292, name='Y1')
    parts.capacitor_top(c, 248, 196, name='C1')
    parts.capacitor_top(c, 248, 226, name='C2')
    parts.capacitor_top(c, 300, 330, r=5, name='C3')
    parts.capacitor_top(c, 478, 140, r=5, name='C4')
    for i, (rx, ry) in enumerate(((284, 180), (320, 276), (414, 290), (252, 258))):
        parts.resistor_top(c, rx, ry, name=f'R{i + 4}')

    leds = [('D1', 'amber', 'BUS ACTIVITY', 'Flashes with MDB bus traffic'),
            ('D2', 'yellow', 'USB ACTIVITY', 'Flashes with USB traffic'),
            ('D3', 'green', 'MAIN POWER', 'On while the board has power')]
    for i, (ref, colour, title, detail) in enumerate(leds):
        y = 210 + i * 30
        parts.resistor_top(c, 452, y - 2)
        parts.led_top(c, 492, y, colour, name=ref, name_side='left')
        callout(c, (556, y - 5), (498, y), [f'{ref}  {title}', detail], size=10.5)

    parts.tact_switch(c, 262, 370, name='SW1')
    parts.jumper_block(c, 444, 326, 3, (0, 1), 'JP1')
    parts.jumper_block(c, 444, 358, 3, (1, 2), 'JP2')

    # Right-hand callouts.
    callout(c, (556, 84), (470, 78), ['J2  USB', 'Type B socket, to the PC'], size=10.5)
    callout(c, (556, 148), (396, 206), ['U1  MICROCONTROLLER', 'USB HID device'], size=10.5)
    callout(c, (556, 318), (469, 331), ['JP1  MODE SELECT 1', 'Shunt 1-2: mode 1 on'],
            size=10.5)
    callout(c, (556, 360), (469, 363), ['JP2  MODE SELECT 2', 'Shunt 2-3: mode 2 off'],
            size=10.5)

    # Left-hand callouts.
    callout(c, (190, 90), (258, 92), ['J1  MDB BUS', '6-pin mini Molex'], size=10.5,
            align='right')
    callout(c, (190, 150), (244, 141), ['U3  BUS INTERFACE', 'Opto-isolated'], size=10.5,
            align='right')
    callout(c, (190, 292), (284, 297), ['Y1  CRYSTAL', '12 MHz'], size=10.5, align='right')
    callout(c, (190, 364), (251, 370), ['SW1  RESET', 'Restarts the board'], size=10.5,
            align='right')

    parts.silk(c, 238, by1 - 7, 'TAMREL  USB  REV A', size=8, anchor='ls')
    parts.silk(c, bx1 - 24, by1 - 7, 'PLW', size=8, anchor='rs')
    return c.result()


def connector_edge():
    """At the window's design size only the top 767 x 206 pixels show, with the Close button at
    its lower right: the front view stays in the top band and clear of the button; the pin
    tables below show when the window is made taller."""
    c = Canvas(768, 619, background=PAPER)
    c.text(16, 24, 'TAMREL USB INTERFACE  -  CONNECTOR EDGE', size=15, face='bold', anchor='ls')
    c.text(752, 24, 'front view', size=10.5, face='italic', anchor='rs')
    c.line([(16, 30), (752, 30)], width=1.5)

    strip_y = 170
    parts.edge_strip(c, 24, 520, strip_y)
    for sx in (44, 500):
        parts.standoff_front(c, sx, strip_y + 9)

    x0, y0, x1, y1 = parts.molex6_front(c, 110, strip_y - 92, pitch=32)
    cx = (x0 + x1) / 2
    c.text(cx, 50, 'J1  MDB BUS', size=11.5, face='bold', anchor='ms')
    c.text(cx, 63, '6-pin mini Molex', size=10, anchor='ms')

    x0, y0, x1, y1 = parts.usb_b_front(c, 352, strip_y - 78, size=72)
    cx = (x0 + x1) / 2
    c.text(cx, 50, 'J2  USB', size=11.5, face='bold', anchor='ms')
    c.text(cx, 63, 'type B socket', size=10, anchor='ms')
    c.line([(cx, 67), (cx, y0 - 2)], fill=LEADER)
    c.arrow_head((cx, y0 - 1), (cx, 67), size=5, fill=LEADER)

    side = ['J1 takes the MDB bus cable.', 'J2 takes a standard USB', 'A-to-B cable to the PC.',
            '', 'Pin numbers as seen', 'looking into the socket.']
    for i, line in enumerate(side):
        c.text(560, 74 + i * 15, line, size=10.5, anchor='ls')

    # Below the design size: the pin tables.
    c.line([(16, 214), (752, 214)], fill=(180, 180, 180))
    c.text(16, 244, 'PIN ASSIGNMENTS', size=14, face='bold', anchor='ls')
    tables = _tables()
    bus = tables['mdb_bus']
    bus_title = bus['title'].replace('J2', 'J1')
    bottom = pin_table(c, 24, 280, bus_title, bus['columns'], bus['rows'], [40, 196],
                       row_height=26, size=11.5)
    usb = tables['usb_b']
    pin_table(c, 330, 280, usb['title'], usb['columns'], usb['rows'], [40, 66, 150],
              row_height=26, size=11.5)

    notes = ['Notes',
             '1.  J1 is keyed: the bus plug fits one way only. Pin 3 is not connected.',
             '2.  The board appears to the PC as a USB HID device; no driver is needed.',
             '3.  Pins 4 and 5 of J1 carry the bus data lines; pin 6 is their common return.']
    y = bottom + 44
    for i, line in enumerate(notes):
        c.text(24, y + i * 20, line, size=11.5 if i else 12.5, face='bold' if i == 0 else 'sans',
               anchor='ls')
    return c.result()
