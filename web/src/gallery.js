// The gallery's examples, as scripts/web lays them out beside the page: examples/index.json
// names the macros and the files of their Windows directory (object files, ZELMORA.INI).
export async function loadGallery(base = 'examples/') {
  const index = await (await fetch(`${base}index.json`)).json();
  const files = await Promise.all(
    index.files.map(async (name) => [name, new Uint8Array(await (await fetch(base + name)).arrayBuffer())]),
  );
  return {
    macros: index.macros,
    files,
    async macroBytes(name) {
      return new Uint8Array(await (await fetch(base + name)).arrayBuffer());
    },
  };
}
