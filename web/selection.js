// Choosing measures with the mouse: press on one and release on another (or
// on the same one, a click); shift extends the region from where it began.
// While the button is down the region follows the pointer.

let dragging = false;

window.addEventListener('pointerup', () => { dragging = false; });
window.addEventListener('pointercancel', () => { dragging = false; });

// g: an engraved measure; index: its place in the score; select(index,
// extend) marks the region from the anchor to index.
export function selectable(g, index, select) {
  g.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();  // no text selection while dragging across the staves
    // A touch captures the pointer to where it went down; let it reach the others.
    if (event.target.hasPointerCapture?.(event.pointerId)) event.target.releasePointerCapture(event.pointerId);
    dragging = true;
    select(index, event.shiftKey);
  });
  g.addEventListener('pointerenter', () => {
    if (dragging) select(index, true);
  });
}
