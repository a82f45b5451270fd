// The lesson in the browser: a thin shell over the lesson's module, as the
// desktop window is over the same core. It builds the window from the
// control inventory, forwards clicks and pointer events to the module, and
// once per animation frame shows what the module reports as changed. It
// holds no behaviour of the lesson: what a click or a drag does is decided
// in the module; the page only adds what a page must (fitting the window to
// the screen, full screen, the print style, the screen after "終了").
//
// Set by the page before this script: createLessonModule (the module's
// loader), LESSON_WASM (its bytes, base64) and LESSON_PICTURES (the two
// letter pictures as data: addresses).
'use strict';

(function () {
  const PRINT_ENLARGE = 4;  // printer dots per raster pixel, without smoothing

  const page = {};  // the elements of the page outside the window
  let M = null;      // the module
  let LAYOUT = null; // the window's layout and the faces, read from the module once
  let lesson = null; // the running lesson's elements and state; null once ended

  function el(tag, cls, parent) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }

  // Overlay objects move every frame of a drag: a transform moves them
  // without laying out the page again. Condensed text keeps its squeeze.
  function move(e, left, top) {
    e.style.transform = 'translate(' + left + 'px,' + top + 'px)' + (e.squeeze || '');
  }

  function svg(tag, parent) {
    const e = document.createElementNS('http://www.w3.org/2000/svg', tag);
    if (parent) parent.appendChild(e);
    return e;
  }

  function place(e, left, top, width, height) {
    e.style.left = left + 'px';
    e.style.top = top + 'px';
    if (width !== undefined) e.style.width = width + 'px';
    if (height !== undefined) e.style.height = height + 'px';
  }

  // --- Text ---------------------------------------------------------------
  //
  // The faces, sizes, stretches, trims and boxes are the module's rules; the
  // page measures its captions in the browser's fonts and hands it the
  // metrics (web_caption_box), as the desktop window does with Qt's.

  const measure = document.createElement('canvas').getContext('2d');
  const faceStacks = {};   // by face: the CSS font stack
  const faceStretch = {};  // by face: the width it is drawn at, in percent

  function quoted(family) { return '"' + family.replace(/["\\]/g, '\\$&') + '"'; }

  // The layout's face where installed (by either name), then the Debian
  // face built into the page (a subset for the fixed texts), then the same
  // face installed, then the system's, which also serve any glyph a typed
  // name needs. Which of them draws decides the stretch.
  function setUpFaces(faces) {
    const probe = 'あ∠ａｂｃ平行線と角';
    for (const [name, f] of Object.entries(faces)) {
      faceStacks[name] = [f.layout, f.layoutLatin, f.builtIn, f.substitute].map(quoted).join(', ') + ', ' + f.generic;
      measure.font = '700 30px ' + quoted(f.layout) + ', ' + quoted(f.layoutLatin) + ', monospace';
      const a = measure.measureText(probe).width;
      measure.font = '700 30px monospace';
      const b = measure.measureText(probe).width;
      faceStretch[name] = f.stretch[Math.abs(a - b) < 0.5 ? 1 : 0];
    }
  }

  function fontOf(style, bold) {
    return (style.italic ? 'italic ' : '') + (bold ? '700 ' : '400 ') + style.pixels + 'px ' + faceStacks[style.face];
  }

  function applyFont(e, style, bold) {
    e.style.fontFamily = faceStacks[style.face];
    e.style.fontSize = style.pixels + 'px';
    e.style.fontWeight = bold ? '700' : '400';
    e.style.fontStyle = style.italic ? 'italic' : 'normal';
  }

  // The face's ascent and descent at `pixels`, measured at a large size:
  // some engines (Firefox) round them up to whole pixels at the size asked,
  // which would make a line a pixel or two taller than the face's own.
  const lineMetrics = new Map();
  function lineOf(style, bold) {
    const key = (style.italic ? 'i' : '') + (bold ? 'b' : '') + style.face;
    let line = lineMetrics.get(key);
    if (!line) {
      const large = 1000;
      measure.font = fontOf(Object.assign({}, style, { pixels: large }), bold);
      const m = measure.measureText(' ');
      line = { ascent: (m.fontBoundingBoxAscent || 0) / large, descent: (m.fontBoundingBoxDescent || 0) / large };
      lineMetrics.set(key, line);
    }
    return { ascent: line.ascent * style.pixels, descent: line.descent * style.pixels };
  }

  // A caption's box and trims by the module's rules, from what the browser
  // measures of it in the font at `stretch` percent (a transform squeezes it).
  function captionBox(style, bold, stretch, text, emptyWidth) {
    const line = lineOf(style, bold);
    measure.font = fontOf(style, bold);
    const k = stretch / 100;
    const m = measure.measureText(text || ' ');
    const first = text ? measure.measureText(String.fromCodePoint(text.codePointAt(0))) : m;
    const out = M._web_caption_box(style.pixels, style.italic ? 1 : 0, text ? 0 : 1, emptyWidth,
      m.width * k, (m.actualBoundingBoxRight || 0) * k, -(first.actualBoundingBoxLeft || 0) * k,
      line.ascent, line.descent) >> 2;
    return { width: M.HEAP32[out], height: M.HEAP32[out + 1], lead: M.HEAP32[out + 2], top: M.HEAP32[out + 3] };
  }

  // Shows a caption in its box: the element is the box, the text starts up
  // and left of its corner by the trims (a line as tall as the font's, less
  // twice the top trim, puts the baseline that much higher) and is squeezed
  // to its stretch from the box's left edge.
  function fitCaption(e, box, stretch, width, height) {
    const k = stretch / 100;
    e.style.width = width / k + 'px';
    e.style.height = height + 'px';
    e.style.lineHeight = (box.height - box.top) + 'px';
    e.style.textIndent = -box.lead / k + 'px';
    e.squeeze = k === 1 ? '' : ' scaleX(' + k + ')';
  }

  // The measures beside "°" are condensed until their widest digit fits.
  function measureStretch(style) {
    const base = faceStretch[style.face];
    measure.font = fontOf(style, style.bold);
    let widest = 0;
    for (let d = 0; d <= 9; ++d) widest = Math.max(widest, measure.measureText(String(d)).width * base / 100);
    return M._web_measure_stretch(widest, style.pixels, base);
  }

  // A window label with its caption: its box by the module's rules, at its place.
  function showWindowLabel(s, i, bold, caption) {
    const c = s.c;
    if (s.shownCaption === caption && s.shownBold === bold) return;
    s.shownCaption = caption;
    s.shownBold = bold;
    const box = captionBox(c.style, bold, s.stretch, caption, c.width);
    const out = M._web_label_place(i, box.width, box.height) >> 2;
    const [left, top, width, height] = [0, 1, 2, 3].map((k) => M.HEAP32[out + k]);
    place(s.root, left, top);
    fitCaption(s.root, box, s.stretch, width, height);
    s.root.style.transform = s.root.squeeze ? s.root.squeeze.trim() : '';
  }

  // --- Building the window ---------------------------------------------------

  function build() {
    const layout = LAYOUT;
    const win = el('div', 'window', null);
    win.id = 'window';
    const L = {
      layout, win, controls: [], lines: [], labels: [], pictures: [],
      raster: null, ctx: null, image: null, imageBuffer: null,
      still: null, stillTimer: 0, stillEnlarged: false, stillAsked: 0, stillUrl: null,
      area: null, shape: null, scheduled: false, ended: false,
    };

    // What assistive technology hears, from the module: each control's
    // Japanese name where its caption is terse, its description, the option
    // buttons' named groups; the page's order is the reading order.
    const descriptions = el('div', null, win);
    descriptions.hidden = true;
    const groups = new Map();  // group name -> its element
    layout.controls.forEach((c, i) => {
      let root;
      const shown = { root: null, input: null, text: null, c, trimLeft: 0 };
      switch (c.kind) {
        case 'button': {
          root = el('button', 'ctl button', null);
          root.type = 'button';
          shown.text = root;
          root.addEventListener('click', () => send(() => click(i)));
          break;
        }
        case 'check':
        case 'option': {
          // The model owns the state: a click is reported and undone, and the
          // next frame shows what the model made of it.
          root = el('label', 'ctl ' + c.kind, null);
          const input = el('input', null, root);
          input.type = c.kind === 'check' ? 'checkbox' : 'radio';
          if (c.accessibleName) input.setAttribute('aria-label', c.accessibleName);
          if (c.group) {
            // One stop for Tab per group, the arrows within it, as a page's radio buttons.
            input.name = 'group-' + c.group;
            if (!groups.has(c.group)) {
              const g = el('div', 'group', null);
              g.setAttribute('role', 'radiogroup');
              g.setAttribute('aria-label', c.group);
              groups.set(c.group, g);
            }
          }
          shown.text = el('span', 'caption', root);
          shown.input = input;
          input.addEventListener('click', (e) => {
            e.preventDefault();
            send(() => click(i));
          });
          if (c.group) input.addEventListener('keydown', (e) => arrowInGroup(e, groups.get(c.group)));
          break;
        }
        case 'label': {
          root = el('div', 'ctl label', null);
          shown.text = root;
          shown.stretch = c.alignRight ? measureStretch(c.style) : faceStretch[c.style.face];
          if (c.name === layout.controls[layout.readingOrder[0]].name) {
            root.setAttribute('role', 'heading');  // the window's title
            root.setAttribute('aria-level', '1');
          }
          break;
        }
        case 'canvas': {
          root = el('div', 'ctl frame', null);
          buildCanvas(L, root, layout);
          break;
        }
      }
      if (c.description && c.kind !== 'label' && c.kind !== 'canvas') {
        const d = el('div', null, descriptions);
        d.id = 'describe-' + i;
        d.textContent = c.description;
        (shown.input || root).setAttribute('aria-describedby', d.id);
      }
      root.dataset.name = c.name;  // the layout's name, for tools that read the page
      place(root, c.left, c.top, c.width, c.height);
      if (c.kind === 'canvas') {
        const frame = layout.window.frame;
        root.style.borderWidth = frame + 'px';
        root.style.width = (c.width - 2 * frame) + 'px';
        root.style.height = (c.height - 2 * frame) + 'px';
      }
      if (c.fore) root.style.color = c.fore;
      if (c.back && c.kind !== 'button' && !c.transparent) root.style.background = c.back;
      if (c.kind !== 'canvas') applyFont(root, c.style, c.style.bold);
      shown.root = root;
      L.controls.push(shown);
    });

    // In reading order, each option group's members inside it.
    for (const i of layout.readingOrder) {
      const s = L.controls[i];
      const g = s.c.group && groups.get(s.c.group);
      if (g && !g.parentNode) win.appendChild(g);
      (g || win).appendChild(s.root);
    }
    buildKeys(L, win, layout);
    buildFullScreen(L, win);
    return L;
  }

  // The arrows go round the enabled members of an option group and choose
  // the one they reach, in every engine (some move nothing by themselves).
  const ARROW_STEP = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
  function arrowInGroup(e, group) {
    const step = ARROW_STEP[e.key];
    if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    const members = [...group.querySelectorAll('input')].filter((m) => !m.disabled);
    const at = members.indexOf(e.currentTarget);
    if (at < 0 || members.length < 2) return;
    const next = members[(at + step + members.length) % members.length];
    next.focus();
    next.click();
  }

  function buildCanvas(L, frame, layout) {
    const [w, h] = layout.raster;
    const area = el('div', 'area', frame);
    place(area, 0, 0, w, h);
    const raster = el('canvas', 'raster', area);
    raster.width = w;
    raster.height = h;
    L.raster = raster;
    L.ctx = raster.getContext('2d');
    L.area = area;
    L.still = el('img', 'print-raster', area);
    L.still.alt = '';

    const lines = svg('svg', area);
    lines.setAttribute('class', 'lines');
    lines.setAttribute('width', w);
    lines.setAttribute('height', h);
    lines.setAttribute('viewBox', '0 0 ' + w + ' ' + h);
    for (let i = 0; i < layout.lines; ++i) {
      const l = svg('line', lines);
      l.style.display = 'none';
      L.lines.push(l);
    }
    const shape = svg('circle', lines);
    shape.setAttribute('fill', 'none');
    shape.setAttribute('stroke', layout.shapeOutline);
    shape.setAttribute('stroke-width', '1');
    shape.style.display = 'none';
    L.shape = shape;
    const ring = svg('circle', lines);
    ring.setAttribute('fill', 'none');
    ring.setAttribute('shape-rendering', 'geometricPrecision');
    ring.style.display = 'none';
    L.ring = ring;

    // Labels and pictures take the pointer over them: a press there is theirs,
    // and keeps the pointer until it is released, as a desktop widget does.
    const keep = (e) => {
      e.preventDefault();
      e.currentTarget.setPointerCapture(e.pointerId);
      focusArea();
    };
    layout.labels.forEach((d) => {
      const lab = el('div', 'overlay-label ' + d.role, area);
      lab.style.color = d.fore;
      if (d.opaque) lab.style.background = d.back;
      applyFont(lab, d.style, d.style.bold);
      lab.addEventListener('pointerdown', keep);
      L.labels.push({ root: lab, d, stretch: faceStretch[d.style.face] });
    });
    layout.pictures.forEach((d, i) => {
      const img = el('img', 'picture', area);
      img.src = LESSON_PICTURES[i];
      img.alt = '';
      img.draggable = false;
      img.width = d.width;
      img.height = d.height;
      img.addEventListener('pointerdown', keep);
      L.pictures.push(img);
    });

    raster.addEventListener('pointerdown', (e) => pointer(e, 'down'));
    raster.addEventListener('pointermove', (e) => pointer(e, 'move'));
    raster.addEventListener('pointerup', (e) => pointer(e, 'up'));
    raster.addEventListener('pointercancel', (e) => pointer(e, 'cancel'));
  }

  // --- The drawing area by keys --------------------------------------------------

  // In the order of the module's keys: A, B, C, the four arrows, Escape.
  const AREA_KEYS = { a: 0, b: 1, c: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, Escape: 7 };
  const AREA_CODES = { KeyA: 0, KeyB: 1, KeyC: 2 };  // where the layout types no latin letter

  function areaKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return undefined;
    const k = e.key && e.key.length === 1 ? e.key.toLowerCase() : e.key;
    return Object.prototype.hasOwnProperty.call(AREA_KEYS, k) ? AREA_KEYS[k] : AREA_CODES[e.code];
  }

  // The area takes the focus in reading order (after every control above
  // it), from a press on it too; its frame shows the focus. What the keys
  // did is put in a live region once they rest, in the module's words.
  function buildKeys(L, win, layout) {
    const area = L.area;
    const box = area.parentNode;  // the canvas's frame
    area.tabIndex = 0;
    area.setAttribute('role', 'application');
    area.setAttribute('aria-label', layout.areaName);
    const help = el('div', 'unseen', win);
    help.id = 'area-help';
    help.textContent = layout.areaHelp;
    area.setAttribute('aria-describedby', help.id);
    const told = el('div', 'unseen', win);
    told.id = 'area-told';
    told.setAttribute('role', 'status');
    L.told = told;

    area.addEventListener('keydown', (e) => {
      const k = areaKey(e);
      if (k === undefined) return;
      e.preventDefault();  // the arrows scroll nothing
      send(() => M._web_key(k, e.shiftKey ? 1 : 0));
    });
    area.addEventListener('keyup', () => {
      if (!lesson || lesson.ended) return;
      const words = M.UTF8ToString(M._web_keys_rested());
      if (!words) return;
      frame();  // what is told is on the screen first
      told.textContent = words;
    });
    area.addEventListener('focus', () => { box.style.borderColor = layout.focusMark; });
    area.addEventListener('blur', () => {
      box.style.borderColor = '';
      told.textContent = '';  // nothing said earlier (a measure since hidden) stays to be read
      send(() => M._web_end_key_choice());
    });
  }

  function focusArea() {
    if (lesson && lesson.area && document.activeElement !== lesson.area) lesson.area.focus({ preventScroll: true });
  }

  // Projectors and boards: the whole screen for the window. Not part of the
  // lesson's layout; it sits in the free space right of the heading, and
  // comes right after it in reading order.
  function buildFullScreen(L, win) {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
    const b = el('button', 'fullscreen', null);
    win.insertBefore(b, L.controls[L.layout.readingOrder[0]].root.nextSibling);
    b.type = 'button';
    b.id = 'fullscreen';
    const showState = () => {
      const on = !!(document.fullscreenElement || document.webkitFullscreenElement);
      b.textContent = on ? '戻す' : '全画面';
      b.title = on ? '全画面をやめる' : '全画面で表示する';
    };
    showState();
    b.addEventListener('click', () => {
      if (document.fullscreenElement || document.webkitFullscreenElement) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      } else {
        const p = request.call(root);
        if (p && p.catch) p.catch(() => {});
      }
    });
    document.addEventListener('fullscreenchange', showState);
    document.addEventListener('webkitfullscreenchange', showState);
  }

  // --- Input -------------------------------------------------------------------

  // A click on a control: the lesson ends any gesture on the canvas first.
  function click(i) {
    M._web_click(i);
  }

  // The page lost the keyboard: whatever the buttons or a finger began on
  // the canvas ends here.
  function endGesture() {
    if (!lesson || lesson.ended) return;
    if (M._web_end_gesture()) schedule();
  }

  // Runs one call into the module and asks for a frame to show the result.
  function send(call) {
    if (!lesson || lesson.ended) return;
    call();
    schedule();
  }

  function schedule() {
    if (lesson.scheduled) return;
    lesson.scheduled = true;
    requestAnimationFrame(frame);
  }

  // Where the raster lies in the viewport, asked of the browser only after
  // what can move it (the fit, a scroll, full screen): asking on every move
  // would make the browser lay out the page again for each, after the
  // frame before had moved the letters.
  function rasterRect() {
    const L = lesson;
    if (!L.rect) L.rect = L.raster.getBoundingClientRect();
    return L.rect;
  }

  function forgetRect() {
    if (lesson) lesson.rect = null;
  }

  // The pointer in the drawing area's window pixels, as a real number,
  // whatever the window's scale: the lesson takes the pixel under it.
  function areaPoint(e) {
    const r = rasterRect();
    const scale = r.width / lesson.raster.width;
    return [(e.clientX - r.left) / scale, (e.clientY - r.top) / scale];
  }

  // Every place the device reported since the last frame, not only the
  // last: a pen's or a finger's stroke keeps its curve, as the desktop
  // window gets each motion the window system sends.
  function moves(e, each) {
    const list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const m of list.length ? list : [e]) each(m, areaPoint(m));
  }

  // Mouse and pen: what the browser reports goes to the lesson as it comes;
  // the lesson keeps the gesture contract (which buttons it holds, which
  // release belongs to nothing). A button pressed or released while another
  // is held comes as a move that names it.
  function pointer(e, type) {
    if (!lesson || lesson.ended) return;
    // Each gesture starts from where the raster lies now, whatever moved it since.
    if (type === 'down') forgetRect();
    if (e.pointerType === 'touch') return touch(e, type);
    if (!e.isPrimary) return;
    e.preventDefault();
    if (type === 'down') {
      lesson.raster.setPointerCapture(e.pointerId);
      focusArea();
    }
    if (type === 'cancel') {  // taken by the system, with no place of its own
      endGesture();
      return;
    }
    const [x, y] = areaPoint(e);
    if (type === 'move') moves(e, (m, [mx, my]) => M._web_move(m.buttons, mx, my));
    if (type === 'down' || (type === 'move' && e.button >= 0 && (e.buttons & (1 << BUTTON_BIT_OF[e.button])))) {
      M._web_press(e.button, x, y);
    } else if (type === 'up' || (type === 'move' && e.button >= 0)) {
      M._web_release(e.button, x, y);
    }
    schedule();
  }

  // The bit of `buttons` for each number the browser gives a button.
  const BUTTON_BIT_OF = [0, 2, 1, 3, 4, 5];

  // A finger: the lesson decides when it is the left button and when, held
  // still, the right one; the page only keeps the time for it.
  function touch(e, type) {
    e.preventDefault();
    const L = lesson;
    const [x, y] = areaPoint(e);
    if (type === 'down') {
      const n = M._web_finger_down(e.pointerId, x, y, e.clientX, e.clientY);
      if (!n) return;  // one finger at a time, as one mouse
      L.raster.setPointerCapture(e.pointerId);
      focusArea();
      setTimeout(() => { if (lesson === L) send(() => M._web_finger_held(n)); }, M._web_finger_hold_ms());
    } else if (type === 'move') {
      moves(e, (m, [mx, my]) => M._web_finger_move(e.pointerId, mx, my, m.clientX, m.clientY));
    } else if (type === 'up') {
      M._web_finger_up(e.pointerId, x, y);
    } else {  // taken by the system: the stroke ends where it last was
      M._web_finger_cancel(e.pointerId);
    }
    schedule();
  }

  // --- Showing the model ----------------------------------------------------------

  // What changed, read where the module wrote it: a header of counts and
  // addresses and, per kind of change, fixed-size number records (the
  // layout's `frame` names the fields and sizes). The only text is a caption
  // that changed and, on the frames that have them, the lesson's requests.
  // Each object is found by its index; of an overlay object only the fields
  // the module marks as changed are written.
  function frame() {
    const L = lesson;
    if (!L || L.ended) return;
    L.scheduled = false;
    const F = LAYOUT.frame;
    const h = M._web_changes() >> 2;
    const text = (address) => (address ? M.UTF8ToString(address) : null);
    const requests = M.HEAP32[h + F.requests] ? JSON.parse(M.UTF8ToString(M.HEAP32[h + F.requests])) : null;
    if (requests && requests.title !== undefined) document.title = requests.title;
    for (let k = 0, n = M.HEAP32[h + F.controls], at = M.HEAP32[h + F.controlsAt] >> 2; k < n; ++k, at += F.controlSize) {
      const I = M.HEAP32;
      showControl(L.controls[I[at]], I[at], I[at + 1] !== 0, I[at + 2] !== 0, I[at + 3] !== 0, I[at + 4] !== 0, text(I[at + 5]));
    }
    for (let k = 0, n = M.HEAP32[h + F.lines], at = M.HEAP32[h + F.linesAt] >> 3; k < n; ++k, at += F.lineSize) {
      const D = M.HEAPF64;
      showLine(L.lines[D[at]], D, at, D[at + 9]);
    }
    for (let k = 0, n = M.HEAP32[h + F.labels], at = M.HEAP32[h + F.labelsAt] >> 2; k < n; ++k, at += F.labelSize) {
      const I = M.HEAP32;
      showLabel(L.labels[I[at]], text(I[at + 1]), I[at + 2], I[at + 3], I[at + 4] !== 0, I[at + 5]);
    }
    for (let k = 0, n = M.HEAP32[h + F.pictures], at = M.HEAP32[h + F.picturesAt] >> 2; k < n; ++k, at += F.pictureSize) {
      const I = M.HEAP32;
      if (I[at + 3]) move(L.pictures[I[at]], I[at + 1], I[at + 2]);
    }
    if (M.HEAP32[h + F.shape]) {
      const at = M.HEAP32[h + F.shapeAt] >> 3, D = M.HEAPF64;
      showFields(L.shape, D, at, SHAPE_FIELDS, D[at + 4]);
    }
    if (M.HEAP32[h + F.ring]) {
      const at = M.HEAP32[h + F.ringAt] >> 3, D = M.HEAPF64;
      showFields(L.ring, D, at, RING_FIELDS, D[at + 6]);
    }
    const rects = M.HEAP32[h + F.rects];
    if (rects) {
      showRaster(L, M.HEAP32[h + F.rectsAt] >> 2, rects, F.rectSize);
      keepStill();
    }
    if (requests) serve(requests);
  }

  // A colour of the module's records (0xRRGGBB) as the page writes it.
  function colourOf(n) { return '#' + n.toString(16).padStart(6, '0'); }

  function showHidden(e, hidden) {
    if (e.hidden !== hidden) e.hidden = hidden;
  }

  // The overlay's records end in a field that says which of the others
  // differ from what the page was last told: bit k for the field k after
  // the record's first. The page writes exactly those, so it keeps no copy
  // of what it shows to compare with.
  const changed = (bits, k) => (bits & (1 << k)) !== 0;

  // An SVG element's attributes from a record's fields, in this order; the
  // one named null is whether the element is shown, a colour is a number.
  function showFields(e, D, at, fields, bits) {
    for (let k = 0; k < fields.length; ++k) {
      if (!changed(bits, k)) continue;
      const [name, as] = fields[k];
      const v = D[at + k];
      if (name === null) e.style.display = v !== 0 ? '' : 'none';
      else e.setAttribute(name, as ? as(v) : v);
    }
  }

  // Lines come as they are stroked: ends, colour, width, whether shown and caps.
  const LINE_FIELDS = [['x1'], ['y1'], ['x2'], ['y2'], ['stroke', colourOf], ['stroke-width'], [null],
    ['stroke-linecap', (square) => (square ? 'square' : 'round')]];
  function showLine(l, D, at, bits) {
    showFields(l, D, at + 1, LINE_FIELDS, bits);
  }

  // The eraser cursor as it is drawn (a circle, 1 pixel wide) and the ring
  // around the chosen vertex.
  const SHAPE_FIELDS = [['cx'], ['cy'], ['r'], [null]];
  const RING_FIELDS = [['cx'], ['cy'], ['r'], ['stroke-width'], ['stroke', colourOf], [null]];

  // `caption` is null where it did not change since the module last told it.
  function showControl(s, i, enabled, visible, on, bold, caption) {
    const c = s.c;
    if (caption === null) caption = s.caption;
    s.caption = caption;
    if (s.input) {
      if (s.input.disabled !== !enabled) s.input.disabled = !enabled;
      if (s.input.checked !== on) s.input.checked = on;
      if (s.root.classList.contains('disabled') !== !enabled) s.root.classList.toggle('disabled', !enabled);
    } else if (c.kind === 'button') {
      if (s.root.disabled !== !enabled) s.root.disabled = !enabled;
    }
    if (s.text && s.text.textContent !== caption) s.text.textContent = caption;
    if (c.kind !== 'canvas') {
      const weight = bold ? '700' : '400';
      if (s.weight !== weight) s.root.style.fontWeight = s.weight = weight;
      // A hidden label's box waits until it is shown: no one sees it before.
      if (c.kind === 'label' && visible) showWindowLabel(s, i, bold, caption);
      // A mode button is a toggle, its state the bold type; the rest act once.
      if (c.mode) {
        const pressed = bold ? 'true' : 'false';
        if (s.root.getAttribute('aria-pressed') !== pressed) s.root.setAttribute('aria-pressed', pressed);
      }
    }
    showHidden(s.root, !visible);
  }

  // A letter or the name label: `caption` is null where it did not change;
  // `bits` says which of the caption, the place (left, top) and whether it
  // is shown did.
  function showLabel(s, caption, left, top, visible, bits) {
    const d = s.d;
    if (caption !== null) {
      s.root.textContent = caption;  // plain text, whatever a pupil typed
      // An empty label keeps its layout width (the name label's white patch).
      const box = captionBox(d.style, d.style.bold, s.stretch, caption, d.emptyWidth);
      fitCaption(s.root, box, s.stretch, box.width, box.height);
    }
    // The squeeze is part of the transform: a new caption moves it too.
    if (caption !== null || changed(bits, 1) || changed(bits, 2)) move(s.root, left, top);
    if (changed(bits, 3)) s.root.hidden = !visible;
  }

  // The module converted the changed pixels in place; only their boxes are
  // copied. The rectangles are `n` records of `size` Int32s from `at`.
  function showRaster(L, at, n, size) {
    const buffer = M.HEAPU8.buffer;
    if (L.imageBuffer !== buffer) {  // memory grew: a new view of the same pixels
      const [w, h] = L.layout.raster;
      L.image = new ImageData(new Uint8ClampedArray(buffer, M._web_rgba(), w * h * 4), w, h);
      L.imageBuffer = buffer;
    }
    const I = M.HEAP32;
    for (let k = 0; k < n; ++k, at += size) L.ctx.putImageData(L.image, 0, 0, I[at], I[at + 1], I[at + 2], I[at + 3]);
  }

  // --- Services of the page ---------------------------------------------------------

  function serve(ch) {
    if (ch.messages) for (const m of ch.messages) showMessage(m);
    if (ch.askName) askName(ch.askName[0], ch.askName[1]);
    if (ch.print) printWindow();
    if (ch.quit) quit();
  }

  function askName(prompt, title) {
    const d = page.ask;
    d.querySelector('.title').textContent = title;
    d.querySelector('.prompt').textContent = prompt.replace(/\r/g, '\n');
    const input = d.querySelector('input');
    input.value = '';
    d.returnValue = '';
    d.showModal();
    input.focus();
  }

  function answered() {
    const d = page.ask;
    const name = d.returnValue === 'ok' ? d.querySelector('input').value : '';
    d.querySelector('input').value = '';
    send(() => {
      const size = M.lengthBytesUTF8(name) + 1;
      const p = M._malloc(size);
      M.stringToUTF8(name, p, size);
      M._web_answer(p);
      M._free(p);
    });
  }

  function showMessage(text) {
    const d = page.message;
    d.querySelector('.text').textContent = text;
    if (!d.open) d.showModal();
  }

  // What prints in the drawing area is a still image of the raster, never
  // the <canvas> itself: some engines print a canvas black or blank. The
  // still is kept current (a moment after the raster last changed), so a
  // print the page hears nothing of still has the marks and notes; when
  // printing starts it is taken again, enlarged without smoothing, so the
  // marks stay crisp at the printer's resolution.
  const STILL_DELAY_MS = 300;

  // The still's picture: the image it shows, and the object address it
  // held before given back.
  function showStill(L, src, enlarged) {
    if (L.stillUrl) URL.revokeObjectURL(L.stillUrl);
    L.stillUrl = src.startsWith('blob:') ? src : null;
    L.still.src = src;
    L.stillEnlarged = enlarged;
  }

  // Taken at once (the print is laid out right after): the raster encoded
  // on the main thread, the only way every engine has to do it at once.
  function takeStill(enlarge) {
    const L = lesson;
    if (!L || L.ended) return null;
    clearTimeout(L.stillTimer);
    L.stillTimer = 0;
    ++L.stillAsked;  // a still encoded in the background for earlier is not wanted now
    let source = L.raster;
    if (enlarge > 1) {
      source = document.createElement('canvas');
      source.width = L.raster.width * enlarge;
      source.height = L.raster.height * enlarge;
      const ctx = source.getContext('2d');
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(L.raster, 0, 0, source.width, source.height);
    }
    showStill(L, source.toDataURL('image/png'), enlarge > 1);
    return L.still;
  }

  // Kept current while nobody prints: encoded by the browser in the
  // background (a whole raster as PNG is a few milliseconds' work, which on
  // the main thread would hold up a drag that pauses and goes on), shown
  // unless the raster was taken since for a print.
  function refreshStill() {
    const L = lesson;
    if (!L || L.ended) return;
    if (!L.raster.toBlob) return void takeStill(1);
    clearTimeout(L.stillTimer);
    L.stillTimer = 0;
    const asked = ++L.stillAsked;
    L.raster.toBlob((blob) => {
      if (blob && lesson === L && !L.ended && L.stillAsked === asked) showStill(L, URL.createObjectURL(blob), false);
    }, 'image/png');
  }

  // While the raster keeps changing (a drag) one timer waits and is sent on
  // by what is left, rather than one set and cleared every frame.
  function keepStill() {
    const L = lesson;
    L.stillDue = performance.now() + STILL_DELAY_MS;
    if (L.stillTimer) return;
    const wait = (ms) => {
      L.stillTimer = setTimeout(() => {
        const left = L.stillDue - performance.now();
        if (left > 0) wait(left);
        else refreshStill();
      }, ms);
    };
    wait(STILL_DELAY_MS);
  }

  function preparePrint() {
    const L = lesson;
    if (!L || L.ended) return null;
    frame();  // the name label and the state the print belongs to
    return takeStill(PRINT_ENLARGE);
  }

  function printDone() {
    const L = lesson;
    if (L && !L.ended && L.stillEnlarged) refreshStill();
  }

  // The browser's print dialog returns no outcome; once it is closed the
  // print counts as done and "印刷" can be pressed again. The still is
  // decoded before the browser lays out the sheet.
  function printWindow() {
    const still = preparePrint();
    const done = () => {
      window.print();
      send(() => M._web_printed());
    };
    if (still && still.decode) still.decode().then(done, done);
    else done();
  }

  // "終了": a page may close only a tab a script opened; elsewhere a screen
  // says the lesson has ended and offers a new one.
  function quit() {
    const L = lesson;
    L.ended = true;
    clearTimeout(L.stillTimer);
    if (L.stillUrl) URL.revokeObjectURL(L.stillUrl);
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    window.close();
    L.win.remove();
    page.ended.hidden = false;
    page.ended.querySelector('button').focus();
  }

  // --- Fitting the window to the screen -----------------------------------------------

  // The whole window in the viewport, its aspect kept; the lesson itself
  // stays in window pixels. The viewport is taken as it was at the zoom the
  // page opened at: a browser zoom since (a pupil who needs it larger)
  // enlarges the window by as much, and the stage scrolls, rather than being
  // fitted away. Browsers tell a zoom by the pixel ratio.
  let openedRatio = 1;
  function fit() {
    if (!lesson) return;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const zoom = (window.devicePixelRatio || 1) / openedRatio;
    const { width, height } = LAYOUT.window;
    const scale = Math.min(vw * zoom / width, vh * zoom / height);
    const w = width * scale, h = height * scale;
    const left = Math.max(0, (vw - w) / 2), top = Math.max(0, (vh - h) / 2);
    lesson.win.style.transform = 'translate(' + left + 'px,' + top + 'px) scale(' + scale + ')';
    document.documentElement.classList.toggle('zoomed', w > vw + 0.5 || h > vh + 0.5);
    forgetRect();
  }

  // --- Start ------------------------------------------------------------------------

  // However fast "もう一度始める" is activated (twice before the page has
  // drawn the first lesson, whose button is then still focused), one lesson.
  function start() {
    if (lesson && !lesson.ended) return;
    M._web_start();
    if (!LAYOUT) setUp(JSON.parse(M.UTF8ToString(M._web_layout())));
    lesson = build();
    page.stage.appendChild(lesson.win);
    page.ended.hidden = true;
    fit();
    frame();
  }

  // Once: the layout, the faces, and what the style takes from them.
  function setUp(layout) {
    LAYOUT = layout;
    setUpFaces(layout.faces);
    const root = document.documentElement.style;
    root.setProperty('--window-width', layout.window.width + 'px');
    root.setProperty('--window-height', layout.window.height + 'px');
    root.setProperty('--window-ground', layout.window.ground);
    root.setProperty('--face-default', faceStacks.default);
    root.setProperty('--default-pixels', layout.window.defaultPixels + 'px');
  }

  // Whether the engine divides relative lengths right in tan(atan2()),
  // which the print style uses to fit the window to the sheet.
  function checkUnitTrig() {
    const probe = el('div', null, document.body);
    probe.style.cssText = 'position:absolute;visibility:hidden;width:calc(100px * tan(atan2(50vw, 100vw)))';
    const w = probe.getBoundingClientRect().width;
    probe.remove();
    document.documentElement.classList.toggle('unit-trig-wrong', !(Math.abs(w - 50) < 1));
  }

  function decode(base64) {
    const s = atob(base64);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  function init() {
    page.stage = document.getElementById('stage');
    page.ask = document.getElementById('ask');
    page.message = document.getElementById('message');
    page.ended = document.getElementById('ended');
    page.ask.addEventListener('close', answered);
    page.ended.querySelector('button').addEventListener('click', start);
    openedRatio = window.devicePixelRatio || 1;
    window.addEventListener('resize', fit);
    // A scroll of the enlarged stage or the page moves the raster under the pointer.
    document.addEventListener('scroll', forgetRect, { capture: true, passive: true });
    window.addEventListener('scroll', forgetRect, { passive: true });
    document.addEventListener('fullscreenchange', forgetRect);
    document.addEventListener('webkitfullscreenchange', forgetRect);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', forgetRect);
    window.addEventListener('blur', endGesture);
    window.addEventListener('beforeprint', preparePrint);
    window.addEventListener('afterprint', printDone);
    // Where an engine prints without beforeprint, the print media still tells.
    const printMedia = window.matchMedia && window.matchMedia('print');
    if (printMedia && printMedia.addEventListener) {
      printMedia.addEventListener('change', (e) => (e.matches ? preparePrint() : printDone()));
    }
    // No menu of the page's own and no browser gestures over the lesson.
    document.addEventListener('contextmenu', (e) => e.preventDefault());
    page.stage.addEventListener('mousedown', (e) => { if (e.button === 1) e.preventDefault(); });

    // The built-in faces, loaded before anything is measured in them.
    const loads = [];
    for (const f of document.fonts) loads.push(f.load());
    Promise.all([
      createLessonModule({ wasmBinary: decode(LESSON_WASM) }),
      Promise.all(loads).catch(() => {}),
    ]).then(([module]) => {
      M = module;
      checkUnitTrig();
      start();
      document.documentElement.dataset.ready = 'true';
      // For bench/web: the frame that paints the window.
      requestAnimationFrame(() => performance.mark('lesson-first-frame'));
    }, (err) => {
      const f = document.getElementById('failed');
      f.hidden = false;
      f.querySelector('.detail').textContent = String(err);
    });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', init);
  else init();
})();
