// Two of the device's 1024x768 targets (5-6-5 pixels, little-endian, rows
// top down) compared: how many pixels differ at all, how many by more than
// one step of a channel (of 31 or 63), and the most any channel of one
// differs by, in steps.
export function compareTargets(a, b, width, height) {
  const total = width * height;
  if (a.length !== total * 2 || b.length !== total * 2) return { sizeWrong: true, pixels: total, beyondOne: total, total, most: 0 };
  let pixels = 0;
  let beyondOne = 0;
  let most = 0;
  for (let i = 0; i < total * 2; i += 2) {
    const p = a.readUInt16LE(i);
    const q = b.readUInt16LE(i);
    if (p === q) continue;
    ++pixels;
    const m = Math.max(Math.abs((p >> 11) - (q >> 11)), Math.abs(((p >> 5) & 63) - ((q >> 5) & 63)),
                       Math.abs((p & 31) - (q & 31)));
    if (m > 1) ++beyondOne;
    most = Math.max(most, m);
  }
  return { sizeWrong: false, pixels, beyondOne, total, most };
}
