// Two of the device's 1024x768 targets (5-6-5 pixels, little-endian, rows
// top down) compared: how many pixels differ, and the most any channel of
// one differs by, in that channel's own steps (of 31 or 63).
export function compareTargets(a, b, width, height) {
  const total = width * height;
  if (a.length !== total * 2 || b.length !== total * 2) return { sizeWrong: true, pixels: total, total, most: 0 };
  let pixels = 0;
  let most = 0;
  for (let i = 0; i < total * 2; i += 2) {
    const p = a.readUInt16LE(i);
    const q = b.readUInt16LE(i);
    if (p === q) continue;
    ++pixels;
    most = Math.max(most, Math.abs((p >> 11) - (q >> 11)), Math.abs(((p >> 5) & 63) - ((q >> 5) & 63)),
                    Math.abs((p & 31) - (q & 31)));
  }
  return { sizeWrong: false, pixels, total, most };
}
