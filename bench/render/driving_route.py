#!/usr/bin/env python3
"""Writes driving_route.cfg: the benches' loop around the old town as console commands.

The loop is the one bench/support/drive_route.h steers (east along avenue_central, north up
street_market, west along avenue_north, south down street_old, 3 m right of the centre
line, rounded corners). A console script cannot steer by what it sees, so the car is placed
on the route every frame (`teleport`, then `wait 0.001`: the next frame), a fixed step
further each frame, with the throttle held. Frame N therefore shows the same view on every
build and at any frame rate, which is what a before/after comparison needs. The car swerves
through the coins on both pavements along the way, collecting them.

  python3 bench/render/driving_route.py > bench/render/driving_route.cfg
"""
import math

CORNERS = [(800.0, 1000.0), (1400.0, 1000.0), (1400.0, 1400.0), (800.0, 1400.0)]
KEEP_RIGHT = 3.0  # metres right of the centre line
CORNER_RADIUS = 10.0
STEP = 0.6  # metres a frame: 65 km/h at 30 frames a second
CAR_Y = 20.6  # a little above where the car rests, so it settles onto its wheels
START_BACK = 30.0  # the car starts this far before the first corner
# Coin spawn points on the pavements beside the loop (x, z), as the city places them.
COINS = [
    (935, 991.5), (1000, 1008.5), (1065, 991.5), (1130, 1008.5), (1260, 1008.5),
    (1405, 1045), (1395, 1110), (1405, 1175), (1395, 1240), (1395, 1370),
    (1325, 1395), (1260, 1405), (1130, 1405), (1065, 1395), (1000, 1405),
    (935, 1395), (870, 1405),
    (795, 1370), (805, 1305), (805, 1175), (795, 1110), (805, 1045),
]
COIN_REACH = 1.0  # the car's centre passes this far from a coin's, on the road's side
SWERVE_FLAT = 2.0  # metres along the road held at the coin
SWERVE_EASE = 22.0  # metres along the road to swing out and back


def legs():
    out = []
    for i, a in enumerate(CORNERS):
        b = CORNERS[(i + 1) % len(CORNERS)]
        length = math.dist(a, b)
        d = ((b[0] - a[0]) / length, (b[1] - a[1]) / length)
        right = (d[1], -d[0])
        out.append((a, d, right, length))
    return out


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def lateral(leg, s):
    """Metres right of the centre line at `s` metres along `leg`."""
    a, d, right, length = leg
    offset = KEEP_RIGHT
    for cx, cz in COINS:
        rel = (cx - a[0], cz - a[1])
        along = rel[0] * d[0] + rel[1] * d[1]
        side = rel[0] * right[0] + rel[1] * right[1]
        if abs(side) > 12 or along < 0 or along > length:
            continue
        target = side - math.copysign(COIN_REACH, side)
        dist = abs(s - along)
        w = 1.0 - smooth((dist - SWERVE_FLAT) / SWERVE_EASE)
        offset += (target - KEEP_RIGHT) * w
    return offset


def path():
    """(x, z) points STEP apart: each leg between its rounded corners, then the corner."""
    pts = []
    ls = legs()
    r = CORNER_RADIUS
    for i, leg in enumerate(ls):
        a, d, right, length = leg
        # The first leg starts before its corner; every leg ends where the turn begins.
        # Turning left, the lane 3 m right of the centre runs on past each corner point.
        s = -START_BACK if i == 0 else r - KEEP_RIGHT
        end = length + KEEP_RIGHT - r
        while s < end:
            off = lateral(leg, s)
            pts.append((a[0] + d[0] * s + right[0] * off, a[1] + d[1] * s + right[1] * off))
            s += STEP
        # A quarter turn to the left onto the next leg.
        ex = (a[0] + d[0] * end + right[0] * KEEP_RIGHT, a[1] + d[1] * end + right[1] * KEEP_RIGHT)
        centre = (ex[0] - right[0] * r, ex[1] - right[1] * r)
        steps = max(2, int(math.pi * 0.5 * r / STEP))
        for k in range(1, steps):
            t = k / steps * math.pi * 0.5
            # The radius turns from `right` (away from the centre) to the old heading.
            v = (right[0] * math.cos(t) + d[0] * math.sin(t),
                 right[1] * math.cos(t) + d[1] * math.sin(t))
            pts.append((centre[0] + v[0] * r, centre[1] + v[1] * r))
    return pts


def main():
    pts = path()
    print("# The benches' driving loop around the old town, one frame a line from the boarding")
    print("# on. Written by bench/render/driving_route.py (edit that, not this).")
    print("# Start in the city (--scene 2), the quality preset is set before this runs.")
    sx, sz = pts[0]
    print("wait 1")
    print(f"teleport main_game_car {sx:.2f} {CAR_Y} {sz:.2f} 90")
    print("wait 0.3")
    # The driver's door is on the car's left: north of a car heading east.
    print(f"teleport main_character_man {sx + 0.6:.2f} 20.8 {sz + 1.7:.2f}")
    print("wait 0.5")
    print("click getInVehicle")
    print("wait 1")
    print("hold accel_forward 0.4")
    for i in range(len(pts)):
        x, z = pts[i]
        nx, nz = pts[min(i + 1, len(pts) - 1)] if i + 1 < len(pts) else pts[0]
        yaw = math.degrees(math.atan2(nx - x, nz - z))
        print(f"teleport main_game_car {x:.2f} {CAR_Y} {z:.2f} {yaw:.1f}; wait 0.001")
    print("release accel_forward")


if __name__ == "__main__":
    main()
