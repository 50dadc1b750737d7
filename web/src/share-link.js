// A share link carries the macro in the URL's fragment, deflated and in base64url, so that no
// server ever sees it, and the seed that makes its random numbers the same: #seed=S&m=DATA.

async function transformed(bytes, stream) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

function toBase64Url(bytes) {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

export async function fragmentOf({ macro, seed }) {
  const deflated = await transformed(new TextEncoder().encode(macro), new CompressionStream('deflate-raw'));
  return `#${new URLSearchParams({ seed: String(seed), m: toBase64Url(deflated) })}`;
}

// { macro, seed } from a fragment, or null when it carries no macro (or not one this page wrote).
export async function sharedOf(fragment) {
  const fields = new URLSearchParams(fragment.replace(/^#/, ''));
  if (!fields.has('m')) return null;
  try {
    const data = fromBase64Url(fields.get('m'));
    const inflated = await transformed(data, new DecompressionStream('deflate-raw'));
    const seed = Number.parseInt(fields.get('seed') ?? '', 10);
    return { macro: new TextDecoder().decode(inflated), seed: Number.isSafeInteger(seed) && seed >= 0 ? seed : null };
  } catch {
    return null;
  }
}
