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
  const WINDOW_W = 917;
  const WINDOW_H = 687;
  const FRAME = 2;  // the canvas's sunken frame
  const PRINT_ENLARGE = 4;  // printer dots per raster pixel, without smoothing

  // The layout's faces where installed, then the Debian faces built into the
  // page (subsets for the fixed texts), then the same faces installed, then
  // the system's, which also serve any glyph a typed name needs.
  const FACES = {
    gothic: '"ＭＳ Ｐゴシック", "MS PGothic", "Lesson IPAPGothic", "IPAPGothic", sans-serif',
    default: '"ＭＳ Ｐゴシック", "MS PGothic", "Lesson IPAPGothic", "IPAPGothic", sans-serif',
    mincho: '"ＭＳ Ｐ明朝", "MS PMincho", "Lesson IPAPMincho", "IPAPMincho", serif',
    kyokasho: '"HGP教科書体", "HGP Kyokashotai", "Lesson Klee One", "Klee One", serif',
  };
  const DEFAULT_PIXELS = 12;  // the window's own font for controls without a style
  const USUAL_ASCENT = 0.88;  // of the Japanese UI faces, in ems

  const page = {};  // the elements of the page outside the window
  let M = null;      // the module
  let lesson = null; // the running lesson's elements and state; null once ended

  function pixelsFor(points) { return points > 0 ? Math.round(points * 96 / 72) : DEFAULT_PIXELS; }

  // Far-off places (a parked segment, a long drag outside) stay finite.
  function px(v) { return Math.floor(Math.min(Math.max(v, -1e6), 1e6) + 0.5); }

  function el(tag, cls, parent) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }

  // Overlay objects move every frame of a drag: a transform moves them
  // without laying out the page again. Condensed text keeps its squeeze.
  function move(e, left, top) {
    e.style.transform = 'translate(' + left + 'px,' + top + 'px)' +
      (e.classList.contains('condensed') ? ' scaleX(0.85)' : '');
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

  const measure = document.createElement('canvas').getContext('2d');

  function fontOf(style, bold) {
    return (style.italic ? 'italic ' : '') + (bold ? '700 ' : '400 ') + pixelsFor(style.points) + 'px ' +
      FACES[style.face];
  }

  // Whether a face other than the built-in Klee One draws the textbook
  // texts: only Klee One is condensed and trimmed, as on the desktop.
  let kleeInUse = true;
  function detectTextbookFace() {
    const probe = '∠ａｂｃ教科書';
    measure.font = '700 30px "HGP教科書体", monospace';
    const a = measure.measureText(probe).width;
    measure.font = '700 30px monospace';
    const b = measure.measureText(probe).width;
    kleeInUse = Math.abs(a - b) < 0.5;
  }

  // Klee One is tall and centres its full-width letters in a whole em:
  // labels lift its text and start at the ink (less 1 px), so the glyphs
  // stand where a proportional textbook face puts them.
  function trims(style, bold, text) {
    if (style.face !== 'kyokasho' || !kleeInUse || !text) return { top: 0, left: 0 };
    measure.font = fontOf(style, bold);
    const m = measure.measureText(text.charAt(0));
    const size = pixelsFor(style.points);
    const ascent = m.fontBoundingBoxAscent || 0;
    const top = Math.max(0, Math.round(ascent - USUAL_ASCENT * size));
    const bearing = -(m.actualBoundingBoxLeft || 0) * 0.85;
    return { top, left: Math.max(0, Math.floor(bearing) - 1) };
  }

  function applyFont(e, style, bold) {
    e.style.fontFamily = FACES[style.face];
    e.style.fontSize = pixelsFor(style.points) + 'px';
    e.style.fontWeight = bold ? '700' : '400';
    e.style.fontStyle = style.italic ? 'italic' : 'normal';
    e.classList.toggle('condensed', style.face === 'kyokasho' && kleeInUse);
  }

  // --- Building the window ---------------------------------------------------

  function build() {
    const layout = JSON.parse(M.UTF8ToString(M._web_layout()));
    const win = el('div', 'window', null);
    win.id = 'window';
    const L = {
      layout, win, controls: [], lines: [], labels: [], pictures: [],
      raster: null, ctx: null, image: null, imageBuffer: null,
      area: null, shape: null, scheduled: false, ended: false,
    };

    layout.controls.forEach((c, i) => {
      let root;
      const shown = { root: null, input: null, text: null, c, trimLeft: 0 };
      switch (c.kind) {
        case 'button': {
          root = el('button', 'ctl button', win);
          root.type = 'button';
          shown.text = root;
          root.addEventListener('click', () => send(() => click(i)));
          break;
        }
        case 'check':
        case 'option': {
          // The model owns the state: a click is reported and undone, and the
          // next frame shows what the model made of it.
          root = el('label', 'ctl ' + c.kind, win);
          const input = el('input', null, root);
          input.type = c.kind === 'check' ? 'checkbox' : 'radio';
          shown.text = el('span', 'caption', root);
          shown.input = input;
          input.addEventListener('click', (e) => {
            e.preventDefault();
            send(() => click(i));
          });
          break;
        }
        case 'label': {
          root = el('div', 'ctl label', win);
          shown.text = root;
          if (c.alignRight) root.classList.add('right');
          break;
        }
        case 'canvas': {
          root = el('div', 'ctl frame', win);
          buildCanvas(L, root, layout);
          break;
        }
      }
      root.dataset.name = c.name;  // the layout's name, for tools that read the page
      place(root, c.left, c.top, c.sizedToText ? undefined : c.width, c.sizedToText ? undefined : c.height);
      if (c.kind === 'canvas') {
        root.style.width = (c.width - 2 * FRAME) + 'px';
        root.style.height = (c.height - 2 * FRAME) + 'px';
      }
      if (c.alignRight) {
        root.style.left = '';
        root.style.right = (WINDOW_W - c.left - c.width) + 'px';
      }
      if (c.fore) root.style.color = c.fore;
      if (c.back && c.kind !== 'button' && c.kind !== 'canvas' && !c.transparent) root.style.background = c.back;
      if (c.kind !== 'canvas') applyFont(root, c.style, c.style.bold);
      shown.root = root;
      L.controls.push(shown);
    });

    buildFullScreen(L, win);
    return L;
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

    // Labels and pictures take the pointer over them: a press there is theirs,
    // and keeps the pointer until it is released, as a desktop widget does.
    const keep = (e) => {
      e.preventDefault();
      e.currentTarget.setPointerCapture(e.pointerId);
    };
    layout.labels.forEach((d) => {
      const lab = el('div', 'overlay-label ' + d.role, area);
      lab.style.color = d.fore;
      if (d.opaque) lab.style.background = d.back;
      applyFont(lab, d.style, d.style.bold);
      lab.addEventListener('pointerdown', keep);
      L.labels.push({ root: lab, d, caption: null });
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

  // Projectors and boards: the whole screen for the window. Not part of the
  // lesson's layout; it sits in the free space right of the heading.
  function buildFullScreen(L, win) {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
    const b = el('button', 'fullscreen', win);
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

  // The pointer in the drawing area's window pixels, as a real number,
  // whatever the window's scale: the lesson takes the pixel under it.
  function areaPoint(e, r) {
    r = r || lesson.raster.getBoundingClientRect();
    const scale = r.width / lesson.raster.width;
    return [(e.clientX - r.left) / scale, (e.clientY - r.top) / scale];
  }

  // Every place the device reported since the last frame, not only the
  // last: a pen's or a finger's stroke keeps its curve, as the desktop
  // window gets each motion the window system sends.
  function moves(e, each) {
    const list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    const r = lesson.raster.getBoundingClientRect();
    for (const m of list.length ? list : [e]) each(m, areaPoint(m, r));
  }

  // Mouse and pen: what the browser reports goes to the lesson as it comes;
  // the lesson keeps the gesture contract (which buttons it holds, which
  // release belongs to nothing). A button pressed or released while another
  // is held comes as a move that names it.
  function pointer(e, type) {
    if (!lesson || lesson.ended) return;
    if (e.pointerType === 'touch') return touch(e, type);
    if (!e.isPrimary) return;
    e.preventDefault();
    if (type === 'down') lesson.raster.setPointerCapture(e.pointerId);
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

  function frame() {
    const L = lesson;
    if (!L || L.ended) return;
    L.scheduled = false;
    const ch = JSON.parse(M.UTF8ToString(M._web_changes()));
    if (ch.title !== undefined) document.title = ch.title;
    for (const [i, enabled, visible, on, bold, caption] of ch.controls) showControl(L.controls[i], enabled, visible, on, bold, caption);
    for (const [i, x1, y1, x2, y2, colour, width, visible] of ch.lines) showLine(L.lines[i], x1, y1, x2, y2, colour, width, visible);
    for (const [i, caption, left, top, visible] of ch.labels) showLabel(L.labels[i], caption, left, top, visible);
    for (const [i, left, top] of ch.pictures) move(L.pictures[i], px(left), px(top));
    if (ch.shape) showShape(L.shape, ch.shape);
    if (ch.rects.length) showRaster(L, ch.rects);
    serve(ch);
  }

  function showControl(s, enabled, visible, on, bold, caption) {
    const c = s.c;
    if (s.input) {
      s.input.disabled = !enabled;
      s.input.checked = on;
      s.root.classList.toggle('disabled', !enabled);
    } else if (c.kind === 'button') {
      s.root.disabled = !enabled;
    }
    if (s.text && s.text.textContent !== caption) s.text.textContent = caption;
    if (c.kind !== 'canvas') {
      s.root.style.fontWeight = bold ? '700' : '400';
      if (c.kind === 'label') {
        const t = trims(c.style, bold, caption);
        s.root.style.marginTop = -t.top + 'px';
        s.root.style.marginLeft = -t.left + 'px';
      }
      if (c.kind === 'button') s.root.setAttribute('aria-pressed', bold ? 'true' : 'false');
    }
    s.root.hidden = !visible;
  }

  function showLine(l, x1, y1, x2, y2, colour, width, visible) {
    if (!visible) {
      l.style.display = 'none';
      return;
    }
    // Even widths on pixel edges, odd widths on pixel centres: crisp, and on
    // the rows the raster's own segments would cover.
    const o = width % 2 === 1 ? 0.5 : 0;
    l.setAttribute('x1', px(x1) + o);
    l.setAttribute('y1', px(y1) + o);
    l.setAttribute('x2', px(x2) + o);
    l.setAttribute('y2', px(y2) + o);
    l.setAttribute('stroke', colour);
    l.setAttribute('stroke-width', width);
    l.setAttribute('stroke-linecap', width === 1 ? 'square' : 'round');
    l.style.display = '';
  }

  function showLabel(s, caption, left, top, visible) {
    const d = s.d;
    if (s.caption !== caption) {
      s.root.textContent = caption;  // plain text, whatever a pupil typed
      s.caption = caption;
      s.trim = trims(d.style, d.style.bold, caption);
      // An empty label keeps its layout box (the name label's white patch).
      s.root.style.minWidth = caption ? '' : d.emptyWidth + 'px';
      s.root.style.minHeight = caption ? '' : d.emptyHeight + 'px';
    }
    move(s.root, px(left) - s.trim.left, px(top) - s.trim.top);
    s.root.hidden = !visible;
  }

  function showShape(circle, [left, top, width, height, visible]) {
    // The largest circle that fits the box, centred in it, 1 pixel wide.
    const w = px(width), h = px(height), d = Math.min(w, h);
    if (!visible || d <= 0) {
      circle.style.display = 'none';
      return;
    }
    circle.setAttribute('cx', px(left) + (w - d) / 2 + 0.5 + (d - 1) / 2);
    circle.setAttribute('cy', px(top) + (h - d) / 2 + 0.5 + (d - 1) / 2);
    circle.setAttribute('r', (d - 1) / 2);
    circle.style.display = '';
  }

  // The module converted the changed pixels in place; only their boxes are copied.
  function showRaster(L, rects) {
    const buffer = M.HEAPU8.buffer;
    if (L.imageBuffer !== buffer) {  // memory grew: a new view of the same pixels
      const [w, h] = L.layout.raster;
      L.image = new ImageData(new Uint8ClampedArray(buffer, M._web_rgba(), w * h * 4), w, h);
      L.imageBuffer = buffer;
    }
    for (const [x, y, w, h] of rects) L.ctx.putImageData(L.image, 0, 0, x, y, w, h);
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

  // The raster enlarged without smoothing, so the printed marks stay crisp
  // at the printer's resolution; dropped after printing.
  function preparePrint() {
    const L = lesson;
    if (!L || L.ended) return;
    frame();  // the name label and the state the print belongs to
    let p = L.printRaster;
    if (!p) {
      p = L.printRaster = el('canvas', 'print-raster', null);
      L.area.insertBefore(p, L.raster.nextSibling);
    }
    p.width = L.raster.width * PRINT_ENLARGE;
    p.height = L.raster.height * PRINT_ENLARGE;
    const ctx = p.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(L.raster, 0, 0, p.width, p.height);
  }

  function printDone() {
    const L = lesson;
    if (L && L.printRaster) {
      L.printRaster.width = 0;
      L.printRaster.height = 0;
    }
  }

  // The browser's print dialog returns no outcome; once it is closed the
  // print counts as done and "印刷" can be pressed again.
  function printWindow() {
    preparePrint();
    window.print();
    send(() => M._web_printed());
  }

  // "終了": a page may close only a tab a script opened; elsewhere a screen
  // says the lesson has ended and offers a new one.
  function quit() {
    const L = lesson;
    L.ended = true;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    window.close();
    L.win.remove();
    page.ended.hidden = false;
    page.ended.querySelector('button').focus();
  }

  // --- Fitting the window to the screen -----------------------------------------------

  // The whole window in the viewport, its aspect kept; the lesson itself
  // stays in window pixels.
  function fit() {
    if (!lesson) return;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const scale = Math.min(vw / WINDOW_W, vh / WINDOW_H);
    const left = (vw - WINDOW_W * scale) / 2, top = (vh - WINDOW_H * scale) / 2;
    lesson.win.style.transform = 'translate(' + left + 'px,' + top + 'px) scale(' + scale + ')';
  }

  // --- Start ------------------------------------------------------------------------

  // However fast "もう一度始める" is activated (twice before the page has
  // drawn the first lesson, whose button is then still focused), one lesson.
  function start() {
    if (lesson && !lesson.ended) return;
    M._web_start();
    lesson = build();
    page.stage.appendChild(lesson.win);
    page.ended.hidden = true;
    fit();
    frame();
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
    window.addEventListener('resize', fit);
    window.addEventListener('blur', endGesture);
    window.addEventListener('beforeprint', preparePrint);
    window.addEventListener('afterprint', printDone);
    // No menu of the page's own and no browser gestures over the lesson.
    document.addEventListener('contextmenu', (e) => e.preventDefault());
    page.stage.addEventListener('mousedown', (e) => { if (e.button === 1) e.preventDefault(); });

    const faces = Object.keys(FACES).filter((f) => f !== 'default');
    const loads = faces.map((f) => document.fonts.load('400 12px ' + FACES[f], 'あ'));
    loads.push(document.fonts.load('700 12px ' + FACES.kyokasho, 'あ'));
    Promise.all([
      createLessonModule({ wasmBinary: decode(LESSON_WASM) }),
      Promise.all(loads).catch(() => {}),
    ]).then(([module]) => {
      M = module;
      detectTextbookFace();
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
