// A static server for the page's folder on 127.0.0.1, at a free port the
// system picks, for the browser tests and the benchmarks: the files as
// they are, with the types a browser needs (WebAssembly is compiled as it
// streams in only when served as application/wasm). Extra folders are
// looked in first, so that a test can put a file of its own beside the
// page's without touching the build; and a test can have a path answered
// otherwise (site.faults: a status, or bytes of its own).
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
};

// The file under one of the folders that the request's path names, or null
// (a path that climbs out of its folder names nothing).
async function find(folders, urlPath) {
  let relative;
  try {
    relative = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (relative.endsWith('/')) relative += 'index.html';
  for (const folder of folders) {
    const file = path.join(folder, relative);
    if (file !== folder && !file.startsWith(folder + path.sep)) continue;
    try {
      if ((await stat(file)).isFile()) return file;
    } catch {
      // not in this folder
    }
  }
  return null;
}

// Serves ROOT (and EXTRA folders before it). Resolves to { url, requests,
// faults, close }: url ends in '/', requests counts the paths asked for,
// faults maps a path to the answer given for it instead, { status, body }.
export async function serve(root, extra = []) {
  const folders = [...extra, root].map((f) => path.resolve(f));
  const requests = new Map();
  const faults = new Map();
  const server = http.createServer(async (req, res) => {
    const urlPath = new URL(req.url, 'http://127.0.0.1').pathname;
    requests.set(urlPath, (requests.get(urlPath) ?? 0) + 1);
    const fault = faults.get(urlPath);
    if (fault) {
      const body = fault.body ?? `status ${fault.status}: ${urlPath}\n`;
      res.writeHead(fault.status, { 'Content-Type': types[path.extname(urlPath)] ?? 'text/plain',
                                    'Content-Length': Buffer.byteLength(body), 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    const file = req.method === 'GET' || req.method === 'HEAD' ? await find(folders, urlPath) : null;
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end(`not found: ${urlPath}\n`);
      return;
    }
    const { size } = await stat(file);
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') return res.end();
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    faults,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}
