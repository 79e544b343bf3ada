"""Counts the shape changes of one window for a while, by kind, as the X server
reports them (ShapeNotify): prints "bounding=N input=M".

    shapenotify.py WINDOW SECONDS
"""
import select
import sys
import time

from Xlib import display
from Xlib.ext import shape

window_id, seconds = int(sys.argv[1], 0), float(sys.argv[2])
d = display.Display()
window = d.create_resource_object('window', window_id)
window.shape_select_input(1)
d.sync()
notify = d.extension_event.ShapeNotify
counts = {shape.SK.Bounding: 0, shape.SK.Input: 0}
end = time.monotonic() + seconds
while (left := end - time.monotonic()) > 0:
    if not d.pending_events():
        select.select([d], [], [], left)
    while d.pending_events():
        event = d.next_event()
        if event.type == notify and event.affected_window.id == window_id:
            counts[event.shape_kind] = counts.get(event.shape_kind, 0) + 1
print(f"bounding={counts[shape.SK.Bounding]} input={counts[shape.SK.Input]}")
