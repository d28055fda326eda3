// Undo and redo of the plug-in's runs. The worker keeps the score's states;
// the page only asks for the one before or after and shows what it gets.
const $ = (selector) => document.querySelector(selector);

// worker(request) asks the session's worker; shown(answer) shows a state
// the worker went to; failed(error) tells what went wrong.
export function setupHistory({ worker, shown, failed }) {
  const undo = $('#undo');
  const redo = $('#redo');
  let known = { canUndo: false, canRedo: false };
  // From any answer that says what can be undone (opened, result, state).
  function update(answer) {
    if (answer && 'canUndo' in answer) {
      known = { canUndo: answer.canUndo, canRedo: answer.canRedo };
      undo.disabled = !known.canUndo;
      redo.disabled = !known.canRedo;
    }
  }
  function disable() {
    undo.disabled = true;
    redo.disabled = true;
  }
  async function step(op) {
    if ((op === 'undo' ? undo : redo).disabled) return;
    disable();  // one step at a time: a second press waits for this one's answer
    try {
      const answer = await worker({ op });
      update(answer);
      await shown(answer);
    } catch (error) {
      // Refused (the session busy): the worker's states are as they were.
      update(known);
      failed(error);
    }
  }
  undo.addEventListener('click', () => step('undo'));
  redo.addEventListener('click', () => step('redo'));
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== 'z') return;
    // A text field keeps its own undo, and an open dialog its keys.
    if (event.target.closest?.('input, textarea, [contenteditable]')) return;
    if (!$('#dialog-layer').hidden || !$('#box-layer').hidden) return;
    event.preventDefault();
    step(event.shiftKey ? 'redo' : 'undo');
  });
  return { update, disable };
}
