// The plug-in's dialog drawn from the worker's view of it: every control at
// the place the view tree gives it, as fxhost's dialog picture draws it.
// What the user does becomes actions of fxhost's script language.

// A string as the script language quotes it.
export function quote(text) {
  return '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
}

// The type actions for the number fields whose text the user changed.
function edits(root, dialog) {
  const actions = [];
  for (const control of dialog.controls) {
    if (control.kind !== 'number') continue;
    const input = root.querySelector(`[data-id="${control.id}"]`);
    if (input && input.value !== control.text) actions.push(`type ${control.id} ${quote(input.value)}`);
  }
  return actions;
}

// Draws the dialog into root; act(line) sends a line of actions.
export function drawDialog(root, dialog, refused, act) {
  root.replaceChildren();
  root.style.width = dialog.width + 'px';
  const bar = document.createElement('div');
  bar.className = 'titlebar';
  bar.textContent = dialog.title;
  const content = document.createElement('div');
  content.className = 'content';
  content.style.width = dialog.width + 'px';
  content.style.height = dialog.height + 'px';
  root.append(bar, content);
  const send = (action) => act([...edits(root, dialog), action].join('; '));
  const defaultButton = dialog.controls.find((c) => c.kind === 'button' && c.default);

  for (const control of dialog.controls) {
    if (!control.visible) continue;
    let element;
    switch (control.kind) {
      case 'button':
        element = document.createElement('button');
        element.textContent = control.label;
        if (control.default) element.classList.add('default');
        element.addEventListener('click', () => send(`click ${control.id}`));
        break;
      case 'radio':
      case 'checkbox': {
        element = document.createElement('label');
        const box = document.createElement('input');
        box.type = control.kind;
        box.checked = control.on;
        box.disabled = !control.enabled;
        box.name = control.group || '';
        box.addEventListener('click', (event) => {
          event.preventDefault();
          send(`click ${control.id}`);
        });
        element.append(box, document.createTextNode(' ' + control.label));
        break;
      }
      case 'number':
        element = document.createElement('input');
        element.value = control.text;
        element.setAttribute('aria-label', control.label);
        element.addEventListener('keydown', (event) => {
          if (event.key === 'Enter' && defaultButton) {
            event.preventDefault();
            send(`click ${defaultButton.id}`);
          } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
            const arrows = dialog.controls.find((c) => c.kind === 'arrows' && c.field === control.id);
            if (arrows) {
              event.preventDefault();
              send(`${event.key === 'ArrowUp' ? 'up' : 'down'} ${arrows.id}`);
            }
          }
        });
        break;
      case 'arrows': {
        element = document.createElement('div');
        element.classList.add('arrows');
        for (const [word, sign] of [['up', '▲'], ['down', '▼']]) {
          const arrow = document.createElement('button');
          arrow.textContent = sign;
          arrow.setAttribute('aria-label', `${word} ${control.id}`);
          arrow.disabled = !control.enabled;
          arrow.addEventListener('click', () => send(`${word} ${control.id}`));
          element.append(arrow);
        }
        break;
      }
      default:
        element = document.createElement('span');
        element.textContent = control.label;
    }
    element.classList.add('control');
    element.dataset.id = control.id;
    if (control.id === dialog.focus) element.classList.add('focus');
    if (!control.enabled && 'disabled' in element) element.disabled = true;
    Object.assign(element.style, {
      left: control.frame.left + 'px', top: control.frame.top + 'px',
      width: control.frame.width + 'px', height: control.frame.height + 'px',
    });
    content.append(element);
  }
  root.onkeydown = (event) => {
    if (event.key === 'Escape') send('click 2');
  };
  if (refused.length > 0) {
    const note = document.createElement('p');
    note.className = 'refused';
    note.textContent = refused.join('; ');
    root.append(note);
  }
  const focused = content.querySelector('.focus');
  if (focused) focused.focus();
}
