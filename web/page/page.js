// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's five windows in the page. Every step of a test is the
// engine's (QuorvelEngine, the WebAssembly build of engine/ and program/):
// this script draws the windows, hands the engine what the user did and shows
// what the engine asks for. Texts from a test are put in as text, never as markup.
'use strict';

(function () {
  const kTwipsPerPixel = 15;  // 1440 twips to the inch, 96 CSS pixels to the inch
  const kSettingsKey = 'quorvel.ini';
  const kFirstAdvertQuestion = 5;
  const kSecondAdvertQuestion = 10;
  const kAdvertColour = '#0000FF';
  const kInstruction = 'Выберите вариант ответа и нажмите кнопку Далее';

  const desktop = document.getElementById('desktop');
  const announcer = document.getElementById('announcer');
  let engine = null;
  let ending = false;
  let topZ = 10;
  let placed = 0;
  const open = {};  // the open windows by name: Form1 .. Form5

  // ---- The window kit ---------------------------------------------------

  function px(twips) { return (twips / kTwipsPerPixel) + 'px'; }

  function place(element, left, top, width, height) {
    Object.assign(element.style, { left: px(left), top: px(top), width: px(width), height: px(height) });
    return element;
  }

  function make(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // A test file's line breaks as the desktop shows them: CR LF and CR alone are one break.
  function fileText(text) { return text.replace(/\r\n/g, '\n').replace(/\r/g, '\n'); }

  function bringToFront(win) {
    for (const other of desktop.querySelectorAll('.window.active')) other.classList.remove('active');
    win.element.classList.add('active');
    // A message box stays above its shade, which keeps the clicks from the windows.
    if (!win.element.classList.contains('box')) win.element.style.zIndex = String(++topZ);
  }

  // A fixed window with a caption and a close box, movable by its caption.
  function makeWindow(name, caption, clientWidth, clientHeight, onClose) {
    const element = make('div', 'window');
    element.id = name;
    element.setAttribute('role', 'dialog');
    const bar = make('div', 'titlebar');
    const captionElement = make('span', 'caption', caption);
    captionElement.id = name + '-caption';
    element.setAttribute('aria-labelledby', captionElement.id);
    const close = make('button', 'close', '×');
    close.type = 'button';
    close.title = 'Закрыть';
    close.setAttribute('aria-label', 'Закрыть');
    close.tabIndex = -1;
    bar.append(captionElement, close);
    const client = make('div', 'client');
    place(client, 0, 0, clientWidth, clientHeight);
    client.style.position = 'relative';
    client.style.left = client.style.top = '';
    element.append(bar, client);

    // Where the window system puts a new window: a step down and right of the last.
    const step = 40 * (placed++ % 8);
    element.style.left = (16 + step) + 'px';
    element.style.top = (16 + step) + 'px';

    const win = { name, element, client, captionElement, controls: {} };
    win.setCaption = (text) => { captionElement.textContent = text; };
    win.close = () => {
      element.remove();
      if (open[name] === win) delete open[name];
    };
    close.addEventListener('click', () => guarded(onClose || win.close));
    element.addEventListener('pointerdown', () => bringToFront(win), true);
    element.addEventListener('focusin', () => bringToFront(win));
    movable(element, bar);
    desktop.append(element);
    bringToFront(win);
    return win;
  }

  function movable(element, handle) {
    handle.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target.closest('button')) return;
      const startX = event.clientX - element.offsetLeft;
      const startY = event.clientY - element.offsetTop;
      handle.setPointerCapture(event.pointerId);
      const move = (e) => {
        element.style.left = Math.max(0, e.clientX - startX) + 'px';
        element.style.top = Math.max(0, e.clientY - startY) + 'px';
      };
      const stop = () => {
        handle.removeEventListener('pointermove', move);
        handle.removeEventListener('pointerup', stop);
      };
      handle.addEventListener('pointermove', move);
      handle.addEventListener('pointerup', stop);
    });
  }

  function pushButton(text, colour) {
    const button = make('button', 'push', text);
    button.type = 'button';
    if (colour) button.style.background = colour;
    return button;
  }

  function colours(element, background, text) {
    if (background) element.style.background = background;
    if (text) element.style.color = text;
  }

  // The tab order as designed: the controls in `order` take the focus in
  // that order, whatever their places in the page.
  function tabOrder(win, order) {
    order.forEach((control, index) => { control.tabIndex = index + 1; });
    win.element.addEventListener('keydown', (event) => {
      if (event.key !== 'Tab') return;
      const live = order.filter((c) => !c.disabled && c.offsetParent !== null && !c.closest('[hidden]'));
      if (live.length === 0) return;
      const at = live.indexOf(document.activeElement);
      const next = event.shiftKey ? (at <= 0 ? live.length - 1 : at - 1) : (at + 1) % live.length;
      live[next].focus();
      event.preventDefault();
    });
  }

  function link(element, handler) {
    element.classList.add('link');
    element.addEventListener('click', () => guarded(handler));
  }

  function openWebPage(page) { engine._QuorvelOpenWebPage(cString(page)); }

  // ---- Calls into the engine ----------------------------------------------

  const handed = [];
  function cString(text) {
    const size = engine.lengthBytesUTF8(text) + 1;
    const pointer = engine._malloc(size);
    engine.stringToUTF8(text, pointer, size);
    handed.push(pointer);
    return pointer;
  }
  function freeHanded() { while (handed.length) engine._free(handed.pop()); }

  // Runs one handler of a window; a failure in it shows the error box and
  // ends the program, as every handler of the desktop program does.
  function guarded(handler) {
    if (ending) return;
    try {
      handler();
    } catch (error) {
      fail('Внутренняя ошибка программы: ' + error.message);
    } finally {
      if (engine) freeHanded();
    }
  }

  // ---- The message box -----------------------------------------------------

  let boxes = Promise.resolve();
  function errorBox(title, text) {
    const shown = new Promise((resolve) => {
      const shade = make('div', 'box-shade');
      const win = makeWindow('Box', title, 0, 0, () => done());
      win.element.classList.add('box');
      win.element.setAttribute('role', 'alertdialog');
      win.client.style.width = win.client.style.height = 'auto';
      const message = make('div', 'message');
      const icon = make('div', 'icon', '×');
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', title);
      const textElement = make('div', 'text', text);
      textElement.id = 'Box-text';
      win.element.setAttribute('aria-describedby', textElement.id);
      message.append(icon, textElement);
      const ok = pushButton('ОК');
      win.client.append(message, ok);
      const done = () => { win.close(); shade.remove(); resolve(); };
      ok.addEventListener('click', done);
      win.element.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' || event.key === 'Enter') { event.preventDefault(); done(); }
        if (event.key === 'Tab') event.preventDefault();
      });
      document.body.append(shade);
      win.element.style.left = Math.max(0, (window.innerWidth - win.element.offsetWidth) / 2) + 'px';
      win.element.style.top = Math.max(0, (window.innerHeight - win.element.offsetHeight) / 3) + 'px';
      win.element.style.zIndex = '100001';
      ok.focus();
    });
    boxes = boxes.then(() => shown);
    return shown;
  }

  // A failure: its box, then the end of the program.
  function fail(message) {
    if (ending) return;
    ending = true;
    errorBox('Ошибка', message).then(() => endProgram());
  }

  // Every window closes and the page says that the program has ended.
  function endProgram() {
    ending = true;
    for (const win of Object.values(open)) win.close();
    for (const element of desktop.querySelectorAll('.window')) element.remove();
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus();
  }

  function saveSetting(text) {
    try { localStorage.setItem(kSettingsKey, text); } catch (e) { /* storage refused: nothing kept */ }
  }

  // ---- Form1, the main window ----------------------------------------------

  function form1() {
    const win = makeWindow('Form1', 'Quorvel for Windows v 1.4', 5025, 2250, saveAndQuit);
    open.Form1 = win;
    win.client.style.background = '#00C000';
    const c = win.controls;
    c.Label1 = place(make('div', 'label', ' Quorvel for Windows'), 720, 120, 3615, 375);
    colours(c.Label1, '#FFFF00', '#0000FF');
    c.Label1.style.font = 'bold italic 15.75pt var(--sans)';
    const host = engine.UTF8ToString(engine._QuorvelSiteHost());
    c.Label2 = place(make('div', 'label',
      'Новые тесты для программы Вы всегда сможете найти на странице программы в интернете: ' + host + '/quorvel.htm'),
    120, 720, 2895, 1335);
    colours(c.Label2, '#FFFFC0');
    c.Label2.style.textAlign = 'center';
    c.Label2.style.font = 'bold italic 9pt var(--sans)';
    c.Label2.setAttribute('role', 'link');
    link(c.Label2, () => openWebPage('quorvel.htm'));
    const buttonFont = 'bold italic 11.25pt var(--serif)';
    c.Command1 = place(pushButton('Выбор теста', '#C0FFC0'), 3240, 720, 1575, 375);
    c.Command3 = place(pushButton('Настройки', '#FF80FF'), 3240, 1200, 1575, 375);
    c.Command2 = place(pushButton('Выход', '#FFC0C0'), 3240, 1680, 1575, 375);
    for (const b of [c.Command1, c.Command2, c.Command3]) b.style.font = buttonFont;
    win.client.append(c.Label1, c.Label2, c.Command1, c.Command3, c.Command2);
    tabOrder(win, [c.Command1, c.Command2, c.Command3]);
    c.Command1.addEventListener('click', () => guarded(showChooser));
    c.Command3.addEventListener('click', () => guarded(showSettings));
    c.Command2.addEventListener('click', () => guarded(saveAndQuit));
    c.Command1.focus();
    return win;
  }

  function saveAndQuit() { engine._QuorvelSaveAndQuit(); }

  // ---- Form2, the chooser ----------------------------------------------------

  // The files the chooser lists: the samples of the site, then those the user
  // gave through the file picker or by dropping them on the page.
  const files = [];
  let chosenAtLoad = null;

  function addFile(name, bytes, folder) {
    const path = folder + '/' + (files.length + 1) + '/' + name;
    engine.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    engine.FS.writeFile(path, bytes, { canOwn: true });  // the file system keeps the bytes, uncopied
    const file = { name, path };
    files.push(file);
    return file;
  }

  function siteNote() {
    return 'Новые тесты можно скачать с \nhttp://' + engine.UTF8ToString(engine._QuorvelSiteHost()) + '\n';
  }

  function showChooser() {
    let win = open.Form2;
    if (win) { bringToFront(win); win.controls.Drive1.focus(); return win; }
    win = makeWindow('Form2', 'Выбор теста', 5655, 4425);
    open.Form2 = win;
    win.client.style.background = '#0000FF';
    const c = win.controls;

    // Where the desktop lists drives and folders, the page takes files from
    // the user's device: the picker and a place to drop them.
    c.Drive1 = make('label', 'picker');
    place(c.Drive1, 120, 3000, 1695, 315);
    colours(c.Drive1, '#FFFFC0');
    const input = make('input');
    input.type = 'file';
    input.accept = '.tst';
    input.multiple = true;
    input.id = 'Form2-picker';
    c.Drive1.append(input, make('span', '', 'Открыть файлы…'));
    c.Dir1 = place(make('div', 'drop-zone'), 120, 120, 1695, 2565);
    colours(c.Dir1, '#C0FFFF');
    c.Dir1.append(make('div', '', 'Перетащите сюда файлы тестов (*.tst)'));
    c.Dir1.setAttribute('aria-hidden', 'true');
    c.File1 = place(make('select'), 2040, 120, 2055, 3015);
    c.File1.size = 2;
    c.File1.setAttribute('aria-label', 'Файлы тестов');
    colours(c.File1, '#C0FFC0');
    c.Text1 = place(make('textarea'), 120, 3480, 5415, 855);
    c.Text1.value = siteNote();
    c.Text1.setAttribute('aria-label', 'Название теста');
    colours(c.Text1, '#000080', '#FFFF00');
    Object.assign(c.Text1.style, { font: 'bold italic 11.25pt var(--serif)', textAlign: 'center', overflow: 'hidden' });
    c.Command1 = place(pushButton('Начать тест', '#FFFF00'), 4320, 240, 1215, 495);
    c.Command2 = place(pushButton('Отмена', '#FF8000'), 4320, 960, 1215, 495);
    win.client.append(c.Dir1, c.File1, c.Drive1, c.Text1, c.Command1, c.Command2);
    tabOrder(win, [input, c.Text1, c.File1, c.Command1, c.Command2]);

    fillFileList(win);
    input.addEventListener('change', () => guarded(() => takeFiles(input.files)));
    // A file becomes selected by mouse or keyboard (change), or the selected
    // one is clicked again: either is a click on the file for the run.
    let changed = false;
    c.File1.addEventListener('change', () => { changed = true; guarded(() => chooseFile(win)); });
    c.File1.addEventListener('click', () => {
      if (!changed && c.File1.selectedIndex >= 0) guarded(() => chooseFile(win));
      changed = false;
    });
    c.Command1.addEventListener('click', () => guarded(start));
    c.Command2.addEventListener('click', () => guarded(win.close));

    if (chosenAtLoad) {
      c.File1.value = chosenAtLoad.path;
      c.Text1.value = fileText(chosenAtLoad.title);
      chosenAtLoad = null;
    }
    input.focus();
    return win;
  }

  function fillFileList(win) {
    const list = win.controls.File1;
    const selected = list.value;
    list.replaceChildren(...files.map((file) => {
      const option = make('option', '', file.name);
      option.value = file.path;
      return option;
    }));
    list.value = selected;
  }

  function chooseFile(win) {
    const path = win.controls.File1.value;
    if (!path) return;
    const title = engine._QuorvelChooseFile(cString(path));
    if (title) win.controls.Text1.value = fileText(engine.UTF8ToString(title));
  }

  function start() {
    if (!engine._QuorvelHasChosenFile()) {
      errorBox('Ошибка', 'Сначала выберите файл теста!');
      return;
    }
    engine._QuorvelStart();
  }

  // Files given through the picker or dropped: each is listed, and the last
  // one given is chosen as a click on it would choose it.
  async function readFiles(list) {
    const read = [];
    for (const file of list) read.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
    return read;
  }

  function takeFiles(list) {
    readFiles(list).then((read) => guarded(() => {
      if (read.length === 0) return;
      let last = null;
      for (const file of read) last = addFile(file.name, file.bytes, '/given');
      const win = open.Form2 || showChooser();
      fillFileList(win);
      win.controls.File1.value = last.path;
      chooseFile(win);
    }), (error) => fail('Не удаётся прочитать файл теста: ' + error.message));
  }

  document.addEventListener('dragover', (event) => {
    if (ending) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    if (open.Form2) open.Form2.controls.Dir1.classList.add('over');
  });
  document.addEventListener('dragleave', () => { if (open.Form2) open.Form2.controls.Dir1.classList.remove('over'); });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    if (ending || !engine) return;
    if (open.Form2) open.Form2.controls.Dir1.classList.remove('over');
    const dropped = [...event.dataTransfer.files].filter((file) => /\.tst$/i.test(file.name));
    guarded(() => takeFiles(dropped));
  });

  // ---- Form3, the question window ---------------------------------------------

  function questionWindow() {
    if (open.Form3) return open.Form3;
    const win = makeWindow('Form3', 'Form3', 9435, 4500);
    open.Form3 = win;
    const c = win.controls;
    win.questionNo = 0;
    c.Label1 = place(make('div', 'label', 'Вопрос'), 360, 240, 7935, 615);
    c.Label1.id = 'Form3-question';
    c.Frame1 = place(make('fieldset', 'frame'), 360, 1200, 8895, 2295);
    c.Frame1.setAttribute('role', 'radiogroup');
    const legend = make('legend', '', 'Выберите вариант ответа');
    c.Frame1.append(legend);
    c.Options = [360, 840, 1320, 1800].map((top, i) => {
      const option = place(make('label', 'option'), 240, top, 8535, 375);
      const radio = make('input');
      radio.type = 'radio';
      radio.name = 'Form3-answer';
      radio.id = 'Form3-Option' + (i + 1);
      const caption = make('span', '', '');
      option.append(radio, caption);
      c.Frame1.append(option);
      return { option, radio, caption };
    });
    c.Label2 = place(make('div', 'label', kInstruction), 360, 3720, 5415, 495);
    c.Label2.title = 'Нажмите здесь для перехода по ссылке';
    link(c.Label2, () => {
      if (win.questionNo >= kFirstAdvertQuestion) openWebPage('orbelin.htm');
      if (win.questionNo >= kSecondAdvertQuestion) openWebPage('test_ed.htm');
    });
    c.Command1 = place(pushButton('Далее >>'), 7440, 3720, 1455, 495);
    win.client.append(c.Label1, c.Frame1, c.Label2, c.Command1);
    tabOrder(win, [c.Command1, ...c.Options.map((o) => o.radio)]);
    c.Command1.addEventListener('click', () => guarded(() => next(win)));
    return win;
  }

  function next(win) {
    const c = win.controls;
    if (win.questionNo >= kFirstAdvertQuestion) {
      c.Label2.style.color = kAdvertColour;
      c.Label2.textContent = 'Программа Orbelin for Windows - Ваш гороскоп и прогноз бесплатно!';
    }
    if (win.questionNo >= kSecondAdvertQuestion) {
      c.Label2.textContent = 'К программе выпущен редактор тестов! Скачай его прямо сейчас!';
    }
    let bits = 0;
    c.Options.forEach((o, i) => { if (o.radio.checked) bits |= 1 << i; });
    engine._QuorvelNext(bits);
  }

  // ---- Form4, the results window ----------------------------------------------

  function resultsWindow() {
    if (open.Form4) return open.Form4;
    const win = makeWindow('Form4', 'Результаты тестирования', 6510, 4185);
    open.Form4 = win;
    const c = win.controls;
    c.Text1 = place(make('textarea'), 120, 120, 6255, 3615);
    c.Text1.setAttribute('aria-label', 'Результаты тестирования');
    c.Text1.style.overflowY = 'scroll';
    // The size the user set; a size no font can take keeps the designed one.
    const size = engine._QuorvelFontSize();
    c.Text1.style.font = (size > 0 ? size : 14.25) + 'pt var(--serif)';
    c.Label1 = place(make('div', 'label',
      'Волнует конкретный вопрос? Задай его астрологу - узнай верный ответ!'), 240, 3840, 5895, 255);
    c.Label1.setAttribute('role', 'link');
    c.Label1.tabIndex = -1;
    Object.assign(c.Label1.style, { color: '#0000FF', textAlign: 'center', textDecoration: 'underline' });
    link(c.Label1, () => openWebPage('horar.htm'));
    win.client.append(c.Text1, c.Label1);
    tabOrder(win, [c.Text1]);
    return win;
  }

  // ---- Form5, the settings window ----------------------------------------------

  function showSettings() {
    let win = open.Form5;
    if (win) { bringToFront(win); win.controls.Text1.focus(); return; }
    win = makeWindow('Form5', 'Настройки', 4320, 1470);
    open.Form5 = win;
    win.client.style.background = '#00C000';
    const c = win.controls;
    c.Label1 = place(make('label', 'label', 'Размер шрифта в окне результатов:'), 120, 240, 3015, 255);
    colours(c.Label1, '#00FFFF', '#000000');
    c.Text1 = place(make('input'), 3240, 240, 855, 285);
    c.Text1.type = 'text';
    c.Text1.id = 'Form5-Text1';
    c.Label1.htmlFor = c.Text1.id;
    c.Text1.value = engine.UTF8ToString(engine._QuorvelFontSizeText());
    c.Command1 = place(pushButton('ОК', '#FFFF00'), 3240, 720, 855, 495);
    win.client.append(c.Label1, c.Text1, c.Command1);
    tabOrder(win, [c.Text1, c.Command1]);
    c.Command1.addEventListener('click', () => guarded(() => {
      if (engine._QuorvelAcceptFontSize(cString(c.Text1.value))) {
        win.close();
      } else {
        errorBox('Ошибка', 'Введен некорректный размер шрифта!');
      }
    }));
    c.Text1.focus();
  }

  // ---- What the run asks of the windows -----------------------------------------

  // The texts the run gave the windows last, as it gave them.
  let runTitle = '';
  let runResult = null;

  const front = {
    setQuestionCaption(title) {
      runTitle = title;
      // A test without a title shows an empty caption; the dialog is still named.
      questionWindow().setCaption(fileText(title));
    },
    presentQuestion(q) {
      const win = questionWindow();
      const c = win.controls;
      win.questionNo = q.questionNo;
      const shown = q.count < 3 ? 2 : q.count === 3 ? 3 : 4;
      c.Options[3].option.hidden = shown < 4;
      c.Options[2].option.hidden = shown < 3;
      c.Options.forEach((o, i) => { o.caption.textContent = fileText(q.answers[i]); });
      c.Label1.textContent = fileText(q.mainText);
      // The focus stays on «Далее >>»; the question is spoken through the live region.
      announcer.textContent = '';
      announcer.textContent = 'Вопрос ' + q.questionNo + ': ' + fileText(q.mainText);
    },
    showQuestionWindow() {
      const win = questionWindow();
      bringToFront(win);
      if (!win.element.contains(document.activeElement)) win.controls.Command1.focus();
    },
    closeChooser() { if (open.Form2) open.Form2.close(); },
    setResultText(text) {
      runResult = text;
      resultsWindow().controls.Text1.value = fileText(text);
    },
    closeQuestionWindow() { if (open.Form3) open.Form3.close(); },
    showResultsWindow() {
      const win = resultsWindow();
      bringToFront(win);
      win.controls.Text1.focus();
    },
    openAddress(address) { window.open(address, '_blank', 'noopener'); },
    fail(message) { fail(message); },
    ended(settingsText) {
      saveSetting(settingsText);
      endProgram();
    },
  };

  // ---- The start -------------------------------------------------------------------

  function base64Bytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The run as the engine keeps it, for whoever checks the page against the
  // command-line tool's run.
  window.quorvelRun = () => ({
    title: runTitle,
    result: runResult,
    questionCount: engine._QuorvelQuestionCount(),
    questionNo: engine._QuorvelQuestionNo(),
    score: engine._QuorvelScore(),
    finished: engine._QuorvelFinished() === 1,
  });

  document.getElementById('restart').addEventListener('click', () => location.reload());

  // Left without «Выход» (the tab closed, the page reloaded): the program ends
  // there, and the setting is kept as at its end.
  window.addEventListener('pagehide', () => {
    if (engine && !ending) saveSetting(engine.UTF8ToString(engine._QuorvelSettingsText()));
  });

  QuorvelEngine({ front }).then((module) => {
    engine = module;
    for (const sample of window.QuorvelSamples || []) addFile(sample.name, base64Bytes(sample.bytes), '/samples');
    const chosen = JSON.parse(document.getElementById('quorvel-chosen').textContent);
    let stored = null;
    try { stored = localStorage.getItem(kSettingsKey); } catch (e) { stored = null; }
    if (!engine._QuorvelLoadSettings(stored === null ? 0 : cString(stored))) return;
    freeHanded();
    form1();
    if (chosen) {
      const file = addFile(chosen.name, base64Bytes(chosen.bytes), '/given');
      guarded(() => {
        const title = engine._QuorvelChooseFile(cString(file.path));
        if (title) {
          chosenAtLoad = { path: file.path, title: engine.UTF8ToString(title) };
        }
      });
    }
    document.body.dataset.ready = 'true';
    performance.mark('quorvel-ready');  // the main window is up: what a load is timed to
  });
})();
