"""Outside check of a kv7 file: parses it with struct and NumPy alone and compares it with
the transforms the test knows (scene coordinates, before the X mirror).

usage: kv7_oracle.py FILE EXPECTED_JSON
EXPECTED_JSON: {"frames": F, "joints": {"INDEX": {"pose": [[px, py, pz, qx, qy, qz, qw], ...one per frame],
                                               "tangents": the same; a null record is not checked}}}
The file may list the joints in any order; each column is matched by its index.
Prints "ok" and exits 0, or prints every mismatch and exits 1.
"""
import json
import struct
import sys
import warnings

import numpy as np

# Values of 65520 and more become infinity in NumPy's half: that is what is compared.
warnings.simplefilter("ignore", RuntimeWarning)

LABEL = 0x1A022C2D2C0EE
SQRT2 = np.float32(1.4142135)
HALF_SQRT2 = np.float32(0.70710677)


def unpack_quaternion(w0, w1, w2):
    k = (w0 >> 13) & 3
    q1 = ((w0 & 0x1FFF) << 2) | (w1 >> 14)
    q2 = ((w1 & 0x3FFF) << 1) | (w2 >> 15)
    q3 = w2 & 0x7FFF
    kept = [np.float32(np.float32(q) * SQRT2) / np.float32(32767) - HALF_SQRT2 for q in (q1, q2, q3)]
    rest = np.float32(1) - kept[0] * kept[0] - kept[1] * kept[1] - kept[2] * kept[2]
    dropped = np.sqrt(max(rest, np.float32(0)))
    values = list(kept)
    values.insert(k, dropped)
    return np.array(values, dtype=np.float64)


def mirrored(record):
    px, py, pz, qx, qy, qz, qw = record
    q = np.array([qx, -qy, -qz, qw], dtype=np.float64)
    return np.array([-px, py, pz], dtype=np.float32), q / np.linalg.norm(q)


def check_halves(ours, position, where, errors):
    """Ours equals NumPy's (nearest) half or lies one ulp toward zero."""
    expected = position.astype("<f2").view("<u2").astype(np.int64)
    for axis in range(3):
        a, e = int(ours[axis]), int(expected[axis])
        if a & 0x7FFF == 0 and e & 0x7FFF == 0:
            continue
        if (a & 0x8000) != (e & 0x8000) or (a & 0x7FFF) not in (e & 0x7FFF, (e & 0x7FFF) - 1):
            errors.append(f"{where} axis {axis}: half {a:04x}, NumPy {e:04x} (value {position[axis]!r})")


def check_section(data, offset, body, expected, kind, where, errors):
    frames, joints = struct.unpack_from("<ii", data, offset)
    if frames != expected["frames"] or joints != len(expected["joints"]):
        errors.append(f"{where}: F={frames} N={joints}, expected {expected['frames']}, {len(expected['joints'])}")
        return
    indices = list(struct.unpack_from(f"<{joints}h", data, offset + 8))
    if sorted(indices) != sorted(int(i) for i in expected["joints"]):
        errors.append(f"{where}: indices {indices}, expected {sorted(expected['joints'])}")
        return
    start = offset + 8 + 2 * joints
    raw = np.frombuffer(data, dtype="<u2", count=6 * frames * joints, offset=start).reshape(frames, joints, 6)
    halves = raw[:, :, :3].view("<f2")
    if body != 8 + 2 * joints + 12 * frames * joints:
        errors.append(f"{where}: length field {body}")
    for f in range(frames):
        for j in range(joints):
            record = expected["joints"][str(indices[j])][kind][f]
            if record is None:
                continue
            position, q = mirrored(record)
            check_halves(raw[f, j, :3], position, f"{where} frame {f} joint {j}", errors)
            if not np.all(np.isfinite(halves[f, j].astype(np.float32))) and np.all(np.abs(position) < 65504):
                errors.append(f"{where} frame {f} joint {j}: non-finite position")
            ours = unpack_quaternion(*(int(w) for w in raw[f, j, 3:]))
            distance = min(np.max(np.abs(ours - q)), np.max(np.abs(ours + q)))
            if distance > 2e-4:
                errors.append(f"{where} frame {f} joint {j}: quaternion {ours}, expected {q}")


def main():
    data = open(sys.argv[1], "rb").read()
    expected = json.load(open(sys.argv[2]))
    errors = []
    label, sections, pose_length, tangent_length = struct.unpack_from("<QhQQ", data, 0)
    if label != LABEL or data[:8] != bytes.fromhex("EEC0D2C222A00100"):
        errors.append(f"label {label:#x}")
    if sections != 2:
        errors.append(f"section count {sections}")
    if len(data) != 26 + pose_length + tangent_length:
        errors.append(f"file of {len(data)} bytes, header says {26 + pose_length + tangent_length}")
    check_section(data, 26, pose_length, expected, "pose", "pose", errors)
    check_section(data, 26 + pose_length, tangent_length, expected, "tangents", "tangent", errors)
    if errors:
        print("\n".join(errors))
        sys.exit(1)
    print("ok")


main()
