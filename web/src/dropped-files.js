// Files the user hands the page, by the file picker or dropped on it: object files go into the
// Windows directory, a macro into the editor.
const objectFile = /\.(3d2|3ds)$/i;
const macroFile = /\.m3d$/i;

// onObject(name, bytes) and onMacro(name, bytes) for each file they take; others are named to
// onRefused(name).
export function acceptFiles(picker, dropZone, { onObject, onMacro, onRefused }) {
  async function take(files) {
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (objectFile.test(file.name)) onObject(file.name, bytes);
      else if (macroFile.test(file.name)) onMacro(file.name, bytes);
      else onRefused(file.name);
    }
  }
  picker.addEventListener('change', () => take(picker.files).then(() => (picker.value = '')));
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dropping');
  });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dropping'));
  dropZone.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('dropping');
    take(event.dataTransfer.files);
  });
}
