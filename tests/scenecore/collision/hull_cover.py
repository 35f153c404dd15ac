"""Outside check of a convex decomposition: how well a set of convex hulls covers a solid.

Reads a JSON file {"shape": {...}, "hulls": [{"points": [[x, y, z], ...], "volume": v}, ...]} and
prints "key value" lines:
  solid_volume        the analytic volume of the solid
  covered             fraction of the solid's volume inside some hull (Monte Carlo)
  excess              volume of the hulls' union outside the solid, as a fraction of the solid's volume
  volume_mismatch     largest relative difference between a hull's stated volume and SciPy's
  interior_depth      deepest distance inside its hull of a hull point that SciPy does not take
                      as a corner (0 when every point is a corner or lies on the surface)
"""
import json
import math
import sys

import numpy as np
from scipy.spatial import ConvexHull


def inside_solid(shape, p):
    kind = shape["kind"]
    if kind == "boxes":
        hit = np.zeros(len(p), dtype=bool)
        for b in shape["boxes"]:
            lo, hi = np.array(b[:3]), np.array(b[3:])
            hit |= np.all((p >= lo) & (p <= hi), axis=1)
        return hit
    if kind == "torus":
        ring = np.hypot(p[:, 0], p[:, 2]) - shape["R"]
        return ring ** 2 + p[:, 1] ** 2 <= shape["r"] ** 2
    if kind == "sphere":
        return np.einsum("ij,ij->i", p, p) <= shape["radius"] ** 2
    raise ValueError(kind)


def solid_volume(shape):
    kind = shape["kind"]
    if kind == "boxes":
        return sum(np.prod(np.array(b[3:]) - np.array(b[:3])) for b in shape["boxes"])
    if kind == "torus":
        return 2 * math.pi ** 2 * shape["R"] * shape["r"] ** 2
    if kind == "sphere":
        return 4 / 3 * math.pi * shape["radius"] ** 3
    raise ValueError(kind)


def solid_bounds(shape):
    kind = shape["kind"]
    if kind == "boxes":
        b = np.array(shape["boxes"], dtype=float)
        return b[:, :3].min(axis=0), b[:, 3:].max(axis=0)
    if kind == "torus":
        e = shape["R"] + shape["r"]
        return np.array([-e, -shape["r"], -e]), np.array([e, shape["r"], e])
    if kind == "sphere":
        return np.full(3, -shape["radius"]), np.full(3, shape["radius"])
    raise ValueError(kind)


def main():
    data = json.load(open(sys.argv[1]))
    shape = data["shape"]
    hulls = [ConvexHull(np.array(h["points"], dtype=float)) for h in data["hulls"]]
    mismatch = max(abs(h.volume - d["volume"]) / h.volume for h, d in zip(hulls, data["hulls"]))
    interior = 0.0
    for h in hulls:
        rest = np.setdiff1d(np.arange(len(h.points)), h.vertices)
        if len(rest):
            depth = -(h.points[rest] @ h.equations[:, :3].T + h.equations[:, 3]).max(axis=1)
            interior = max(interior, depth.max())

    lo = np.min([h.points.min(axis=0) for h in hulls], axis=0)
    hi = np.max([h.points.max(axis=0) for h in hulls], axis=0)
    solid_lo, solid_hi = solid_bounds(shape)
    lo, hi = np.minimum(lo, solid_lo), np.maximum(hi, solid_hi)
    rng = np.random.default_rng(7)
    count = 400_000
    samples = lo + (hi - lo) * rng.random((count, 3))
    in_hull = np.zeros(count, dtype=bool)
    for h in hulls:
        near = np.flatnonzero(np.all((samples >= h.min_bound) & (samples <= h.max_bound), axis=1))
        eq = h.equations
        in_hull[near] |= np.all(samples[near] @ eq[:, :3].T + eq[:, 3] <= 1e-12, axis=1)
    in_solid = inside_solid(shape, samples)
    box_volume = np.prod(hi - lo)
    volume = solid_volume(shape)
    covered = (in_solid & in_hull).sum() * box_volume / count / volume
    excess = (~in_solid & in_hull).sum() * box_volume / count / volume
    print(f"solid_volume {volume}")
    print(f"covered {covered}")
    print(f"excess {excess}")
    print(f"volume_mismatch {mismatch}")
    print(f"interior_depth {interior}")


main()
