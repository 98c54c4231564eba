#!/usr/bin/env python3
"""Writes the race maps and bonus levels under assets/Levels/ from the course descriptions below.

Each course is a list of sections laid out left to right on the race plane (x along the track, y up, floor tops at
the current height). Run it after changing a course, then `leaprun-tools jump-paths` on each map and `leaprun-tools check-levels`:

    python3 scripts/levels/make_maps.py
    for m in Levels/Map01 ... Levels/Bonus03; do leaprun-tools jump-paths $m; done
"""
import json
import os

GROUND = 9
AI_TRIGGER = 11
DEPTH = 6.0
# Height of the floor columns below the running surface.
COLUMN = 12.0

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Levels")


def vec(x, y, z=0.0):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def box(size, trigger=False):
    return {"type": "BoxCollider", "fields": {"size": vec(*size), "isTrigger": trigger}}


class Course:
    def __init__(self, name, comment):
        self.name = name
        self.comment = comment
        self.x = 0.0
        self.y = 0.0
        self.track = []
        self.pieces = []
        self.hints = []
        self.props = []
        self.coins = []  # (x, y) points of the normal coin path
        self.count = {}

    def unique(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        return f"{base}{self.count[base]}"

    # Geometry -------------------------------------------------------------------------------------------------------
    def solid(self, group, base, cx, cy, sx, sy, components=(), euler_z=0.0):
        entry = {"name": self.unique(base), "layer": GROUND,
                 "transform": {"localPosition": vec(cx, cy)}, "components": [box((sx, sy, DEPTH))] + list(components)}
        if euler_z:
            entry["transform"]["localEulerAngles"] = vec(0, 0, euler_z)
        group.append(entry)
        return entry["name"]

    def trigger(self, group, base, cx, cy, sx, sy, components, layer=0, children=None):
        entry = {"name": self.unique(base), "layer": layer, "transform": {"localPosition": vec(cx, cy)},
                 "components": [box((sx, sy, DEPTH), True)] + list(components)}
        if children:
            entry["children"] = children
        group.append(entry)
        return entry["name"]

    def hint(self, x, height=1.5, base=None, **flags):
        """A hint volume one unit wide standing on the floor (or on `base`); a racer enters it about a unit before
        its centre, its front edge and the racer's own half width. It is low: a racer still high in the air from an
        earlier jump passes over it rather than keeping a tap pending for its landing, or for a wall it meets."""
        bottom = self.y if base is None else base
        self.trigger(self.hints, "Hint", x, bottom + height / 2, 1.0, height,
                     [{"type": "TriggerInfo", "fields": flags}], layer=AI_TRIGGER)

    def guard(self):
        """A direction check at a section's entry: a racer turned about by a wall it met in the air (a jump gone
        wrong) runs back at most one section before it faces the finish again and retries."""
        self.trigger(self.pieces, "Guard", self.x + 0.5, self.y + 1.5, 1.0, 3.0,
                     [{"type": "DirectionCheck", "fields": {"MoveDirection": vec(1, 0)}}])

    def floor(self, length):
        # Floors are columns down to the course's base, so a pit's sides are solid walls.
        self.solid(self.track, "Floor", self.x + length / 2, self.y - COLUMN / 2, length, COLUMN)
        if length >= 6:
            self.coins.append(((self.x + 1.5, self.y + 1.2), (self.x + length - 1.5, self.y + 1.2)))
        self.x += length

    def prop(self, height):
        self.props.append({"name": self.unique("Prop"), "transform": {"localPosition": vec(self.x, self.y + height, 4)}})

    # Sections -------------------------------------------------------------------------------------------------------
    def run(self, length):
        self.floor(length)
        self.prop(2)

    def hurdle(self, height=1.2):
        # The jump waits for the normal-jump delay: a quick racer clears the hurdle, a slow one jumps late, meets its
        # face and goes over it the hard way.
        self.floor(5)
        self.hint(self.x - 4.0, isDelayedJump=True)
        self.solid(self.track, "Hurdle", self.x - 0.5, self.y + height / 2, 1.0, height)
        self.floor(5)

    def pit(self, width=3.0, depth=2.0):
        """A shallow pit: a racer that falls in climbs out with a jump (the hints inside ask for one at either wall)."""
        # The jump over is the best way: the harder the racer, the likelier it takes it; the others drop in.
        self.hint(self.x - 1.0, isBestWay=True)
        self.solid(self.track, "PitFloor", self.x + width / 2, self.y - depth - COLUMN / 2, width, COLUMN)
        if width >= 3.0:
            floor_y = self.y - depth
            for hx in (self.x + 0.75, self.x + width - 0.75):
                self.trigger(self.hints, "Hint", hx, floor_y + 1.0, 0.5, 2.0, [{"type": "TriggerInfo", "fields": {}}],
                             layer=AI_TRIGGER)
        self.x += width

    def step(self, height):
        """A step up: one jump up to 2. A higher step has a stair of half its height in front: a double jump from
        well before the stair clears both at once (the best way, taken the likelier the harder the racer), and the
        others climb the stair with two single jumps."""
        if height <= 2.0:
            self.floor(4)
            self.hint(self.x - 3.0, isMinDelayed=True)
        else:
            self.floor(9)
            stair = height / 2
            # A double jump from here peaks about six units on, over the stair, and lands on the step.
            self.hint(self.x - 7.0, isBestWay=True, isDoubleJump=True)
            # The single jumps: one onto the stair, one from the stair on up; both hints are low, so a racer in the
            # air from the double jump passes over them.
            self.hint(self.x - 6.0, height=1.0)
            self.solid(self.track, "Stair", self.x - 1.5, self.y + stair / 2 - 0.5, 3.0, stair + 1.0)
            self.hint(self.x - 1.5, height=1.0, base=self.y + stair)
        self.solid(self.track, "Step", self.x + 0.5, self.y + height / 2 - 0.5, 1.0, height + 1.0)
        self.y += height
        self.x += 1.0
        # Room to land on top before whatever comes next.
        self.floor(3)

    def drop(self, height):
        """A drop to a lower floor, with room to land before the next section."""
        self.floor(3)
        self.y -= height
        self.floor(6)

    def chimney(self, height=6.0, width=3.0):
        """Wall jumps: a tall wall ahead and an overhang behind, out of reach of a plain jump; the racer jumps at the
        wall, then bounces between the wall and the overhang's face to the top."""
        self.floor(3 + width)
        left = self.x - width
        # The hint fills the chimney: the brain keeps tapping against the walls while it is inside.
        self.trigger(self.hints, "Hint", self.x - width / 2, self.y + (height + 1.0) / 2, width, height + 1.0,
                     [{"type": "TriggerInfo", "fields": {"isClimbingUp": True, "isPerfectClimbingUp": True}}],
                     layer=AI_TRIGGER)
        low = 4.0
        self.solid(self.track, "Overhang", left - 1.0, self.y + low + (height + 1.0 - low) / 2, 2.0, height + 1.0 - low)
        self.solid(self.track, "WallJump", self.x + 1.0, self.y + height / 2 - 0.5, 2.0, height + 1.0)
        self.y += height
        self.x += 2.0

    def finish(self):
        self.floor(12)
        finish_x = self.x - 6
        self.finish_x = finish_x
        # Laps: crossing the line takes the racer back to the start for the next lap.
        self.trigger(self.pieces, "Finish", finish_x, self.y + 3, 1.0, 6.0,
                     [{"type": "LevelFinish", "fields": {"isTeleportFinish": True, "teleportPosition": "Start",
                                                         "teleportDirection": vec(1, 0),
                                                         "finishDirection": vec(1, 0)}}])
        self.solid(self.track, "EndWall", self.x + 0.5, self.y + 5, 1.0, 12.0)

    # Platforms and areas --------------------------------------------------------------------------------------------
    def trampoline(self, power=28, height=6.0):
        self.floor(4)
        self.trigger(self.pieces, "Trampoline", self.x - 1.5, self.y + 0.25, 2.0, 0.5,
                     [{"type": "Trampoline", "fields": {"jumpPower": power, "jumpDirection": vec(0.35, 1)}}])
        self.floor(4)
        self.solid(self.track, "HighStep", self.x + 1.0, self.y + height / 2 - 0.5, 2.0, height + 1.0)
        self.y += height
        self.x += 2.0

    def speed_area(self, multiplier=1.4):
        """A fast stretch: one area multiplies the racer's speed, a second one ten units on divides it back (nothing
        else undoes a speed area, and laps would compound it)."""
        self.trigger(self.pieces, "SpeedArea", self.x + 2, self.y + 1.5, 2.0, 3.0,
                     [{"type": "SpeedArea", "fields": {"speedMultiplier": multiplier}}])
        self.floor(12)
        self.trigger(self.pieces, "SpeedAreaEnd", self.x - 1, self.y + 1.5, 2.0, 3.0,
                     [{"type": "SpeedArea", "fields": {"speedMultiplier": round(1.0 / multiplier, 6)}}])
        self.floor(4)

    def lane(self, length=20.0, multiplier=2.2):
        """A raised fast lane over the run: a double jump from its hint lands on it (the best way, taken the likelier
        the harder the racer) and its speed area carries the racer along it; the others run on underneath at their
        own speed. Both speed areas stand on the lane, out of reach from below, so every racer that meets the first
        meets the second and comes down at its own speed again."""
        self.floor(9)
        self.hint(self.x - 8.0, isBestWay=True, isDoubleJump=True)
        front = self.x - 2.0
        top = self.y + 3.0
        self.solid(self.track, "Lane", front + length / 2, top - 0.25, length, 0.5)
        self.trigger(self.pieces, "LaneSpeedArea", front + 3.0, top + 4.0, 3.0, 8.0,
                     [{"type": "SpeedArea", "fields": {"speedMultiplier": multiplier}}])
        self.trigger(self.pieces, "LaneSpeedAreaEnd", front + length - 2.0, top + 4.0, 3.0, 8.0,
                     [{"type": "SpeedArea", "fields": {"speedMultiplier": round(1.0 / multiplier, 6)}}])
        self.floor(length + 6.0)

    def force_area(self):
        self.trigger(self.pieces, "ForceArea", self.x + 4, self.y + 2, 8.0, 4.0,
                     [{"type": "ForceArea", "fields": {"disableWallDirection": True, "speedMultiplier": 1.5,
                                                       "jumpMultiplier": 1.3}}])
        self.floor(8)
        self.hurdle(2.0)

    def break_force(self):
        self.trigger(self.pieces, "PushArea", self.x + 3, self.y + 1.5, 1.0, 3.0,
                     [{"type": "BreakForce", "fields": {"breakPower": 6.0, "breakDirection": vec(0, 1)}}])
        self.floor(8)

    def teleport(self, skip=20.0):
        """A gate that moves the racer forward past a closed room."""
        self.floor(4)
        # The racer comes out four units before the room's end, on the ground in time for what follows.
        target = {"name": "Exit", "transform": {"localPosition": vec(skip - 3, 0.5)}}
        name = self.trigger(self.pieces, "Teleport", self.x - 1, self.y + 1.5, 1.0, 3.0,
                            [{"type": "Teleport", "fields": {"exitDirection": vec(1, 0)}}], children=[target])
        self.pieces[-1]["components"][1]["fields"]["teleportPosition"] = f"Pieces/{name}/Exit"
        self.solid(self.track, "Gate", self.x + 0.5, self.y + 4, 1.0, 8.0)
        self.floor(skip)

    def direction_check(self):
        self.trigger(self.pieces, "DirectionCheck", self.x + 1, self.y + 1.5, 1.0, 3.0,
                     [{"type": "DirectionCheck", "fields": {"MoveDirection": vec(1, 0)}}])
        self.floor(6)

    def ramp(self, rise=2.0, length=6.0):
        import math
        tilt = math.degrees(math.atan2(rise, length))
        self.floor(2)
        span = math.hypot(rise, length)
        self.solid(self.track, "Ramp", self.x + length / 2, self.y + rise / 2 - 0.3, span, 0.6,
                   [{"type": "Ramp", "fields": {"speedMultiplier": 1.0}}], euler_z=tilt)
        self.solid(self.track, "RampTop", self.x + length + 2, self.y + rise - 0.5, 4.0, 1.0)
        self.x += length + 4
        self.y += rise

    def slide(self, fall=3.0, length=8.0):
        import math
        tilt = -math.degrees(math.atan2(fall, length))
        self.floor(2)
        span = math.hypot(fall, length)
        name = self.solid(self.track, "Slide", self.x + length / 2, self.y - fall / 2 - 0.3, span, 0.6,
                          [{"type": "SlidePlatform", "fields": {"exitDirection": vec(1, 0), "slideSpeedPower": 1.4,
                                                                "useDistancePower": False, "distancePower": 1.0}}],
                          euler_z=tilt)
        # Distance markers at the slide's ends: the jump-path preview enters the slide between them.
        entry = self.track[-1]
        entry["children"] = [{"name": "From", "transform": {"localPosition": vec(-span / 2 + 0.5, 0.3)}},
                             {"name": "To", "transform": {"localPosition": vec(span / 2 - 0.5, 0.3)}}]
        fields = entry["components"][1]["fields"]
        fields["distanceStartTransform"] = f"Track/{name}/From"
        fields["distanceFinishTransform"] = f"Track/{name}/To"
        self.x += length
        self.y -= fall
        self.floor(4)

    def flip(self):
        self.solid(self.track, "FlipPlatform", self.x + 3, self.y - 0.5, 6.0, 1.0,
                   [{"type": "FlipPlatform", "fields": {"speedMultiplier": 0.7}}])
        self.x += 6

    def mover(self, length=12.0):
        """A platform shuttling along above the track, out of a racer's reach (scenery that moves with the course)."""
        left = self.x
        self.floor(length)
        travel = {"startPosition": vec(left + 2.0, self.y + 8.0), "endPosition": vec(left + length - 2.0, self.y + 8.0),
                  "movementSpeed": 3.0, "waitingTimeBeforeMoving": 1.0, "startMovingImmediately": True}
        self.solid(self.track, "MovingPlatform", left + 2.0, self.y + 8.0, 3.0, 0.5,
                   [{"type": "Rigidbody", "fields": {"isKinematic": True}},
                    {"type": "MovingPlatform", "fields": {"movement": travel}}])

    # Traversal obstacles --------------------------------------------------------------------------------------------
    def ladder(self, height=6.0):
        """A vertical ladder against a wall: the racer is caught 0.9 in front of the ladder line, climbs it, and at the
        top an exit volume lets it go while a direction check sends it on along the track."""
        self.floor(5)
        name = self.unique("Ladder")
        line_x = self.x - 0.1
        self.pieces.append({"name": name, "transform": {"localPosition": vec(line_x - 1.25, self.y + height / 2)},
                            "components": [box((2.5, height, DEPTH), True),
                                           {"type": "LadderPlatform", "fields": {
                                               "startPosition": f"Pieces/{name}/Bottom",
                                               "finishPosition": f"Pieces/{name}/Top", "ladderMultiplier": 1.0}}],
                            "children": [{"name": "Bottom", "transform": {"localPosition": vec(1.25, -height / 2)}},
                                         {"name": "Top", "transform": {"localPosition": vec(1.25, height / 2 + 5)}}]})
        # The exit lets go with the racer's feet above the wall; the racer rises on into the direction check.
        self.trigger(self.pieces, "LadderExit", line_x - 0.9, self.y + height + 3.0, 1.6, 1.0, [{"type": "LadderExit"}])
        self.trigger(self.pieces, "LadderTurn", line_x - 0.9, self.y + height + 3.6, 1.6, 0.6,
                     [{"type": "DirectionCheck", "fields": {"MoveDirection": vec(1, 0)}}])
        self.solid(self.track, "LadderWall", self.x + 1.0, self.y + height / 2 - COLUMN / 2, 2.0, height + COLUMN)
        self.y += height
        self.x += 2.0
        self.floor(4)

    def zipline(self, length=18.0, fall=4.0):
        self.floor(4)
        name = self.unique("Zipline")
        self.pieces.append({"name": name, "transform": {"localPosition": vec(self.x - 1, self.y + 3)},
                            "components": [box((1.0, 2.0, DEPTH), True),
                                           {"type": "Zipline", "fields": {
                                               "startPosition": f"Pieces/{name}/Start",
                                               "finishPosition": f"Pieces/{name}/End", "speedMultiplier": 1.2}}],
                            "children": [{"name": "Start", "transform": {"localPosition": vec(0, 1)}},
                                         {"name": "End", "transform": {"localPosition": vec(length, 1 - fall)}}]})
        self.hint(self.x - 3.0)
        self.pit(length - 2, 3.0)
        self.y -= fall - 2.0
        self.floor(4)

    def pole(self):
        """A pole to grab and slide down; the racer runs on at its foot or jumps off."""
        self.floor(4)
        self.trigger(self.pieces, "Pole", self.x + 1.5, self.y + 5, 1.5, 10.0,
                     [{"type": "PolePlatform", "fields": {"poleType": 0, "downGravity": 30.0,
                                                          "exitForce": vec(6, 10), "exitDirection": vec(1, 0),
                                                          "jumpRange": 0.5}}])
        self.floor(8)

    def air_boots(self, length=12.0):
        """Air boots: picked up from a pad, they carry the racer over a pit while it holds on."""
        self.floor(6)
        bx = self.x - 2.0
        self.trigger(self.pieces, "AirBoots", bx, self.y + 0.5, 1.0, 1.0,
                     [{"type": "AirBootsPlatform", "fields": {"airForce": 40.0, "forceAcceleration": 20.0,
                                                              "maxAirForce": 60.0, "exitDirection": vec(8, 12)}}])
        self.trigger(self.hints, "Hint", bx, self.y + 3.6, 1.0, 1.0,
                     [{"type": "TriggerInfo", "fields": {"isDelayedJump": True}}], layer=AI_TRIGGER)
        self.pit(length, 2.5)
        self.floor(6)

    def rope(self):
        """A hanging rope built from jointed segments: the racer grabs it, climbs, and leaves at the exit on top."""
        self.floor(4)
        name = self.unique("Rope")
        rx = self.x + 2.0
        self.pieces.append({
            "name": name, "transform": {"localPosition": vec(rx, self.y + 2)},
            "components": [{"type": "RopeSpawn", "fields": {"ropeFinishPosition": f"Pieces/{name}/RopeEnd",
                                                            "segmentTemplate": f"Pieces/{name}/Segment"}}],
            "children": [
                {"name": "rope_platform", "transform": {"localPosition": vec(0, 10)}},
                {"name": "RopeEnd", "transform": {"localPosition": vec(0, 0)}},
                {"name": "RopeTemplate", "transform": {"localPosition": vec(0, 4.5)},
                 "components": [box((1.0, 9.0, 1.0), True),
                                {"type": "Rope", "fields": {"exitForce": vec(6, 9), "ropeMultiplier": 1.5,
                                                            "exitDirection": vec(1, 0), "jumpRange": 0.5}}]},
                {"name": "Segment", "active": False,
                 "components": [{"type": "Rigidbody", "fields": {"mass": 2.0, "drag": 3.0, "angularDrag": 2.0}},
                                {"type": "BoxCollider", "fields": {"size": vec(0.4, 2, 0.4), "isTrigger": True}},
                                {"type": "HingeJoint", "fields": {"anchor": vec(0, 1), "axis": vec(0, 0, 1)}}]}]})
        # The exit spans far to either side: a rope swung aside by a crowd of racers still lets its climbers go
        # (the climb has no top of its own).
        self.trigger(self.pieces, "RopeExit", rx, self.y + 9, 16.0, 2.0, [{"type": "RopeExit"}])
        self.floor(12)

    def swing(self):
        """A swinging seat over the track: the brain waits for the swing and jumps off it forward."""
        self.floor(4)
        sx = self.x + 6.0
        self.pieces.append({"name": self.unique("SwingArm"), "transform": {"localPosition": vec(sx, self.y + 6.5)},
                            "components": [{"type": "SwingRotate", "fields": {
                                "startEular": vec(0, 0, 40), "finishEular": vec(0, 0, -40), "speed": 60.0,
                                "startDirection": 1, "jumpRange": 0.4}}],
                            "children": [{"name": "Seat", "transform": {"localPosition": vec(0, -4.5)},
                                          "components": [box((2.5, 3.0, DEPTH), True),
                                                         {"type": "Swing", "fields": {
                                                             "exitForce": vec(8, 12), "exitGravity": 40.0,
                                                             "exitDirection": vec(1, 0)}}]}]})
        # Met only near the forward end of the seat's arc: a racer riding the swing lets go there.
        self.trigger(self.hints, "Hint", sx + 2.5, self.y + 3.0, 1.5, 2.0,
                     [{"type": "TriggerInfo", "fields": {"isSwing": True}}], layer=AI_TRIGGER)
        self.floor(16)

    # Output ---------------------------------------------------------------------------------------------------------
    def coin_group(self, name, lines, coin_type=0):
        """One coin path per floor run: a two-point spline in the level's space, a coin every 2 units."""
        paths = []
        for line in lines:
            paths.append({"name": f"CoinPath{len(paths) + 1}",
                          "components": [{"type": "Spline", "fields": {
                                             "points": [{"position": vec(px, py)} for px, py in line]}},
                                         {"type": "CoinPath", "fields": {"coinType": coin_type,
                                                                         "coinDisance": 2.0}}]})
        return {"name": name, "active": False, "children": paths}

    def write(self, bonus=False):
        start = {"name": "Start", "transform": {"localPosition": vec(1.5, 1)}}
        finish_point = {"name": "FinishPoint", "transform": {"localPosition": vec(self.finish_x, self.y + 1)}}
        normal = self.coin_group("NormalGold", self.coins[1::2])
        bonus_group = self.coin_group("BonusGold", self.coins, 1)
        fields = {"startPosition": "Start", "finishPosition": "FinishPoint", "startDirection": vec(1, 0),
                  "props": "Props", "normalGoldPath": "NormalGold", "bonusGoldPath": "BonusGold"}
        components = [{"type": "Level", "fields": fields}]
        markers = [start, finish_point]
        if not bonus:
            # The live ranking measures every racer's path to the finish point with the probe agent; bonus levels
            # are not ranked.
            fields["navMesh"] = ""
            components.append({"type": "NavMeshManager", "fields": {"agent": "Probe", "parentAgent": "Probe"}})
            markers.append({"name": "Probe", "components": [{"type": "NavMeshAgent"}]})
        level = {"$type": "Template", "name": self.name, "$comment": self.comment,
                 "components": components,
                 "children": markers + [{"name": "Track", "children": self.track},
                                        {"name": "Pieces", "children": self.pieces},
                                        {"name": "AiHints", "children": self.hints},
                                        {"name": "Props", "active": False, "children": self.props},
                                        normal, bonus_group]}
        with open(os.path.join(ROOT, self.name + ".json"), "w") as out:
            json.dump(level, out, indent=1)
            out.write("\n")


def course(name, comment, sections):
    c = Course(name, comment)
    # A wall behind the start turns back a racer that runs the wrong way.
    c.solid(c.track, "StartWall", -0.5, 5.0, 1.0, 12.0)
    c.trigger(c.hints, "Hint", 0.6, 1.0, 0.2, 2.0, [{"type": "TriggerInfo", "fields": {}}], layer=AI_TRIGGER)
    c.run(10)
    for section in sections:
        kind, *args = section if isinstance(section, tuple) else (section,)
        c.guard()
        getattr(c, kind)(*args)
    c.finish()
    return c


MAPS = [
    ("Jumps over hurdles on a flat run: one tap, one jump.",
     ["lane", "hurdle", ("run", 6), "hurdle", ("run", 8), ("hurdle", 1.5), "hurdle", ("run", 6), "hurdle", "lane", "lane", "lane"]),
    ("Steps up and shallow pits: timing single jumps.",
     ["lane", "hurdle", ("step", 1.5), ("run", 4), "pit", ("run", 4), ("step", 1.8), ("drop", 1.0), "pit", "hurdle",
      ("step", 1.5), "lane", "lane", "lane"]),
    ("Wall jumps: tap against a wall to bounce off it, up a chimney.",
     ["lane", ("run", 4), "chimney", ("run", 6), ("drop", 4.0), "hurdle", ("chimney", 7.0), ("run", 6), ("drop", 5.0),
      "chimney", "lane", "lane", "lane"]),
    # The run before the first lane keeps the lane out of the camera's sight line when it flies back from the high
    # finish to a racer starting its next lap.
    ("Double jumps: a second tap in the air clears the high steps.",
     [("run", 10), "lane", ("step", 3.0), ("run", 4), ("drop", 2.0), ("step", 3.0), "pit", ("step", 1.5), ("drop", 3.0), ("step", 3.0),
      "chimney", "lane", "lane", "lane"]),
    ("Trampolines and speed areas.",
     ["lane", "hurdle", "trampoline", ("run", 4), ("drop", 5.0), ("speed_area", 1.3), "hurdle", ("trampoline", 30, 7.0),
      ("drop", 6.0), ("step", 3.0), "lane", "lane", "lane"]),
    ("Ramps, a slide and a flipping platform.",
     ["lane", "ramp", ("run", 4), "slide", "flip", "hurdle", ("ramp", 3.0, 8.0), "chimney", ("slide", 4.0, 10.0), "flip", "lane", "lane", "lane"]),
    ("Ladders, force areas and push areas.",
     ["lane", "hurdle", "ladder", ("run", 4), ("drop", 5.0), "force_area", "break_force", ("step", 3.0), ("ladder", 5.0),
      "flip", "lane", "lane", "lane"]),
    ("Ziplines, teleport gates and direction checks.",
     ["lane", ("step", 2.0), "zipline", "hurdle", "teleport", "direction_check", "mover", "chimney",
      ("zipline", 22.0, 5.0), "lane", "lane", "lane"]),
    ("Poles, trampolines and ramps.",
     ["lane", "pole", "hurdle", "trampoline", ("drop", 5.0), "ramp", "pole", ("step", 3.0), "speed_area", "lane", "lane", "lane"]),
    ("Air boots over long pits, slides and speed areas.",
     ["lane", "air_boots", "slide", "speed_area", ("step", 3.0), ("air_boots", 24.0), "chimney", "slide", "lane", "lane", "lane"]),
    ("Ropes, flipping platforms and ladders.",
     ["lane", "rope", "flip", "ladder", ("drop", 4.0), "rope", "hurdle", "break_force", "pit", "lane", "lane", "lane"]),
    ("Swings, ziplines and push areas.",
     ["lane", "swing", "break_force", ("step", 2.0), "zipline", "swing", "direction_check", "chimney", ("drop", 4.0), "lane", "lane", "lane"]),
    ("Poles, ropes, teleport gates and force areas.",
     ["lane", "pole", "rope", "teleport", "force_area", ("step", 3.0), "pole", ("drop", 2.0), "rope", "lane", "lane", "lane"]),
    ("Air boots, swings, ramps and direction checks.",
     ["lane", "ramp", "air_boots", "swing", "direction_check", ("trampoline", 28, 6.0), ("drop", 4.0), "mover", "swing",
      "teleport", "lane", "lane", "lane"]),
    ("Every obstacle in one course.",
     ["lane", "hurdle", "ladder", ("drop", 3.0), "zipline", "pole", "chimney", ("drop", 4.0), "air_boots", "swing", "rope",
      "slide", "trampoline", ("drop", 4.0), "speed_area", ("step", 3.0), "lane", "lane", "lane"]),
]

BONUS = [
    ("Bonus level: a long run of coins over hurdles and trampolines.",
     ["hurdle", ("run", 10), "trampoline", ("drop", 6.0), ("run", 10), "hurdle", ("speed_area", 1.3)]),
    ("Bonus level: coins along ramps and slides.",
     ["ramp", "slide", ("run", 8), ("ramp", 3.0, 8.0), ("slide", 3.0, 8.0), ("run", 8)]),
    ("Bonus level: coins over a zipline and air boots.",
     [("step", 2.0), "zipline", ("run", 6), "air_boots", ("run", 6)]),
]


def main():
    for index, (comment, sections) in enumerate(MAPS, start=1):
        course(f"Map{index:02}", f"Map id {index}. {comment}", sections).write()
    for index, (comment, sections) in enumerate(BONUS, start=1):
        c = course(f"Bonus{index:02}", comment, sections)
        c.write(bonus=True)


if __name__ == "__main__":
    main()
