// The WASI calls zelmora.wasm imports, and no others, for a page: read-only folders held in
// memory (the font's), standard output and error to the console, no environment. Anything the
// module would write or remove is refused as on a read-only file system.

const errno = {
  success: 0,
  badf: 8,
  inval: 28,
  isdir: 31,
  noent: 44,
  nosys: 52,
  notdir: 54,
  rofs: 69,
  spipe: 70,
};
const filetype = { characterDevice: 2, directory: 3, regularFile: 4 };
const openFlags = { create: 1, directory: 2, exclusive: 4, truncate: 8 };
const writeRights = 1n << 6n; // fd_write
const allRights = 0xffffffffffffffffn;

class ProcessExit extends Error {
  constructor(code) {
    super(`the module exited with ${code}`);
    this.code = code;
  }
}

// `folders` maps an absolute folder path to { fileName: Uint8Array }; each is preopened.
export function createWasi(folders, { log = console.log, warn = console.warn } = {}) {
  let memory = null;
  const view = () => new DataView(memory.buffer);
  const bytes = () => new Uint8Array(memory.buffer);
  const text = (at, length) => new TextDecoder().decode(bytes().subarray(at, at + length));

  // Descriptors 0-2 are the standard streams, then one per preopened folder, then open files.
  const descriptors = new Map();
  const lineBuffers = { 1: '', 2: '' };
  let nextDescriptor = 3;
  for (const [path, files] of Object.entries(folders)) {
    descriptors.set(nextDescriptor++, { kind: 'folder', path, files, preopened: true });
  }

  const folderOf = (fd) => {
    const entry = descriptors.get(fd);
    return entry && entry.kind === 'folder' ? entry : null;
  };

  // A path relative to an open folder: the folder itself, or one of its files.
  function lookUp(folder, path) {
    const name = path.replace(/^\.\/|\/$/g, '');
    if (name === '' || name === '.') return { kind: 'folder', path: folder.path, files: folder.files };
    if (name.includes('/')) return null; // the folders hold files only
    const data = folder.files[name];
    return data ? { kind: 'file', data } : null;
  }

  function flushStream(fd, force) {
    const lines = lineBuffers[fd].split('\n');
    lineBuffers[fd] = force ? '' : lines.pop();
    const out = fd === 1 ? log : warn;
    for (const line of force ? lines.filter((l) => l) : lines) out(line);
  }

  // The buffers of an iovec array: [address, length] pairs.
  function* iovecs(iovs, count) {
    for (let i = 0; i < count; i++) {
      yield [view().getUint32(iovs + i * 8, true), view().getUint32(iovs + i * 8 + 4, true)];
    }
  }

  function writeFilestat(at, entry) {
    const v = view();
    for (let offset = 0; offset < 64; offset += 8) v.setBigUint64(at + offset, 0n, true);
    v.setUint8(at + 16, entry.kind === 'file' ? filetype.regularFile : filetype.directory);
    v.setBigUint64(at + 24, 1n, true);
    v.setBigUint64(at + 32, BigInt(entry.kind === 'file' ? entry.data.length : 0), true);
  }

  const imports = {
    environ_sizes_get(countAt, sizeAt) {
      view().setUint32(countAt, 0, true);
      view().setUint32(sizeAt, 0, true);
      return errno.success;
    },
    environ_get() {
      return errno.success;
    },
    fd_write(fd, iovs, count, writtenAt) {
      if (fd !== 1 && fd !== 2) return descriptors.has(fd) ? errno.rofs : errno.badf;
      let written = 0;
      for (const [at, length] of iovecs(iovs, count)) {
        lineBuffers[fd] += text(at, length);
        written += length;
      }
      flushStream(fd, false);
      view().setUint32(writtenAt, written, true);
      return errno.success;
    },
    fd_read(fd, iovs, count, readAt) {
      const entry = descriptors.get(fd);
      if (!entry) return fd === 0 ? readNothing(readAt) : errno.badf;
      if (entry.kind !== 'file') return errno.isdir;
      let read = 0;
      for (const [at, length] of iovecs(iovs, count)) {
        const chunk = entry.data.subarray(entry.position, entry.position + length);
        bytes().set(chunk, at);
        entry.position += chunk.length;
        read += chunk.length;
        if (chunk.length < length) break;
      }
      view().setUint32(readAt, read, true);
      return errno.success;
    },
    fd_seek(fd, offset, whence, positionAt) {
      const entry = descriptors.get(fd);
      if (!entry) return errno.badf;
      if (entry.kind !== 'file') return errno.spipe;
      const base = [0, entry.position, entry.data.length][whence];
      const position = base === undefined ? -1 : base + Number(offset);
      if (position < 0) return errno.inval;
      entry.position = position;
      view().setBigUint64(positionAt, BigInt(position), true);
      return errno.success;
    },
    fd_close(fd) {
      const entry = descriptors.get(fd);
      if (!entry || entry.preopened) return errno.badf;
      descriptors.delete(fd);
      return errno.success;
    },
    fd_fdstat_get(fd, at) {
      const entry = descriptors.get(fd);
      let type = filetype.characterDevice;
      if (entry) type = entry.kind === 'file' ? filetype.regularFile : filetype.directory;
      else if (fd > 2) return errno.badf;
      const v = view();
      v.setUint8(at, type);
      v.setUint16(at + 2, 0, true);
      v.setBigUint64(at + 8, allRights, true);
      v.setBigUint64(at + 16, allRights, true);
      return errno.success;
    },
    fd_fdstat_set_flags(fd) {
      return descriptors.has(fd) || fd <= 2 ? errno.nosys : errno.badf;
    },
    fd_prestat_get(fd, at) {
      const entry = descriptors.get(fd);
      if (!entry || !entry.preopened) return errno.badf;
      view().setUint8(at, 0); // a folder
      view().setUint32(at + 4, new TextEncoder().encode(entry.path).length, true);
      return errno.success;
    },
    fd_prestat_dir_name(fd, at, length) {
      const entry = descriptors.get(fd);
      if (!entry || !entry.preopened) return errno.badf;
      bytes().set(new TextEncoder().encode(entry.path).subarray(0, length), at);
      return errno.success;
    },
    fd_readdir(fd, at, length, cookie, usedAt) {
      const folder = folderOf(fd);
      if (!folder) return errno.notdir;
      // Each entry: next cookie, inode, name length, type, then the name; cut where room ends.
      const encoded = [];
      const names = Object.keys(folder.files);
      for (let i = Number(cookie); i < names.length; i++) {
        const name = new TextEncoder().encode(names[i]);
        const entry = new Uint8Array(24 + name.length);
        const v = new DataView(entry.buffer);
        v.setBigUint64(0, BigInt(i + 1), true);
        v.setBigUint64(8, BigInt(i + 1), true);
        v.setUint32(16, name.length, true);
        v.setUint8(20, filetype.regularFile);
        entry.set(name, 24);
        encoded.push(entry);
      }
      const all = new Uint8Array(encoded.reduce((sum, e) => sum + e.length, 0));
      encoded.reduce((offset, e) => (all.set(e, offset), offset + e.length), 0);
      const used = Math.min(length, all.length);
      bytes().set(all.subarray(0, used), at);
      view().setUint32(usedAt, used, true);
      return errno.success;
    },
    path_filestat_get(fd, flags, pathAt, pathLength, at) {
      const folder = folderOf(fd);
      if (!folder) return errno.badf;
      const entry = lookUp(folder, text(pathAt, pathLength));
      if (!entry) return errno.noent;
      writeFilestat(at, entry);
      return errno.success;
    },
    path_open(fd, dirflags, pathAt, pathLength, oflags, rightsBase, rightsInheriting, fdflags, fdAt) {
      const folder = folderOf(fd);
      if (!folder) return errno.badf;
      const entry = lookUp(folder, text(pathAt, pathLength));
      const writing = (BigInt(rightsBase) & writeRights) !== 0n || (oflags & (openFlags.truncate | openFlags.exclusive)) !== 0;
      if (!entry) return oflags & openFlags.create ? errno.rofs : errno.noent;
      if (writing && entry.kind === 'file') return errno.rofs;
      if (oflags & openFlags.directory && entry.kind !== 'folder') return errno.notdir;
      const opened = nextDescriptor++;
      descriptors.set(opened, entry.kind === 'file' ? { kind: 'file', data: entry.data, position: 0 } : entry);
      view().setUint32(fdAt, opened, true);
      return errno.success;
    },
    path_rename() {
      return errno.rofs;
    },
    path_unlink_file() {
      return errno.rofs;
    },
    proc_exit(code) {
      throw new ProcessExit(code);
    },
  };

  function readNothing(readAt) {
    view().setUint32(readAt, 0, true);
    return errno.success;
  }

  return {
    imports: { wasi_snapshot_preview1: imports },
    // A reactor: its constructors run once, after which its exports may be called.
    initialize(instance) {
      memory = instance.exports.memory;
      instance.exports._initialize();
    },
    flush() {
      flushStream(1, true);
      flushStream(2, true);
    },
  };
}
