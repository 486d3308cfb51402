// The page: takes one file, runs the chosen conversion in the core (csv2vinorel.js), shows the log newest line first, offers the result.
'use strict';
(function () {
  var texts = {
    en: {
      lead: 'Converts a wine cellar between a CSV file and the handheld\'s PDB file, here in the browser: the file is not sent anywhere.',
      drop: 'Drop a CSV or PDB file here, or click to choose one',
      language: 'CSV header',
      utf8: 'UTF-8 CSV',
      log: 'Messages',
      loading: 'Loading the converter…',
      pick: 'Choose a CSV file or a PDB file.',
      isPdb: 'This is a PDB database (BOTL, VNRL): PDB -> CSV.',
      isCsv: 'This is not a PDB database: read as CSV, CSV -> PDB.',
      unreadable: 'The file could not be read.',
      done: 'Done in {took}: {name}.',
      incomplete: 'Done in {took}: {name}, but rows or records were left out or values changed (see the messages).',
      failed: 'The conversion failed (see the messages); nothing was written.',
      download: 'Download {name}'
    },
    fr: {
      lead: 'Convertit une cave entre un fichier CSV et le fichier PDB de l\'agenda, ici dans le navigateur : le fichier n\'est envoyé nulle part.',
      drop: 'Déposez ici un fichier CSV ou PDB, ou cliquez pour en choisir un',
      language: 'En-tête CSV',
      utf8: 'CSV en UTF-8',
      log: 'Messages',
      loading: 'Chargement du convertisseur…',
      pick: 'Choisissez un fichier CSV ou un fichier PDB.',
      isPdb: 'C\'est une base PDB (BOTL, VNRL) : PDB -> CSV.',
      isCsv: 'Ce n\'est pas une base PDB : lu comme CSV, CSV -> PDB.',
      unreadable: 'Le fichier n\'a pas pu être lu.',
      done: 'Terminé en {took} : {name}.',
      incomplete: 'Terminé en {took} : {name}, mais des lignes ou des fiches ont été laissées de côté ou des valeurs changées (voir les messages).',
      failed: 'La conversion a échoué (voir les messages) ; rien n\'a été écrit.',
      download: 'Télécharger {name}'
    }
  };
  var pageLanguage = /^fr\b/i.test(navigator.language || '') ? 'fr' : 'en';
  var text = texts[pageLanguage];

  var fileInput = document.getElementById('file');
  var drop = document.getElementById('drop');
  var fileName = document.getElementById('file-name');
  var language = document.getElementById('lang');
  var utf8 = document.getElementById('utf8');
  var toPdb = document.getElementById('to-pdb');
  var toCsv = document.getElementById('to-csv');
  var statusLine = document.getElementById('status');
  var download = document.getElementById('download');
  var log = document.getElementById('log');

  var converter = null;
  var chosen = null;  // {name, bytes}
  var downloadUrl = null;

  document.documentElement.lang = pageLanguage;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (element) {
    element.textContent = text[element.getAttribute('data-text')];
  });
  log.setAttribute('aria-label', text.log);
  language.value = pageLanguage;

  function fill(pattern, values) {
    return pattern.replace(/\{(\w+)\}/g, function (all, key) { return values[key]; });
  }

  function showStatus(message, kind) {
    statusLine.textContent = message;
    statusLine.className = 'status' + (kind ? ' ' + kind : '');
  }

  // A Palm database of the handheld's cellar: type BOTL, creator VNRL at offset 60.
  function isCellarPdb(bytes) {
    var mark = [0x42, 0x4F, 0x54, 0x4C, 0x56, 0x4E, 0x52, 0x4C];
    if (bytes.length < 60 + mark.length) return false;
    return mark.every(function (byte, i) { return bytes[60 + i] === byte; });
  }

  // cellar.csv gives cellar.pdb; cellar.pdb gives cellar.txt (the handheld's bytes, as the
  // command line names it) or cellar.csv when the CSV is written in UTF-8.
  function outputName(name, direction) {
    var dot = name.lastIndexOf('.');
    var stem = dot > 0 ? name.slice(0, dot) : name;
    if (direction === 'csv2pdb') return stem + '.pdb';
    return stem + (utf8.checked ? '.csv' : '.txt');
  }

  function updateButtons() {
    var ready = converter !== null && chosen !== null;
    toPdb.disabled = !ready;
    toCsv.disabled = !ready;
    var pdb = chosen !== null && isCellarPdb(chosen.bytes);
    toPdb.classList.toggle('suggested', chosen !== null && !pdb);
    toCsv.classList.toggle('suggested', pdb);
  }

  function clearResult() {
    if (downloadUrl !== null) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    download.hidden = true;
    download.removeAttribute('href');
    log.textContent = '';
    log.removeAttribute('data-status');
  }

  function take(file) {
    if (!file) return;
    clearResult();
    chosen = null;
    fileName.textContent = file.name;
    updateButtons();
    file.arrayBuffer().then(function (buffer) {
      chosen = { name: file.name, bytes: new Uint8Array(buffer) };
      showStatus(isCellarPdb(chosen.bytes) ? text.isPdb : text.isCsv, '');
      updateButtons();
    }, function () {
      showStatus(text.unreadable, 'failed');
    });
  }

  function run(direction) {
    if (converter === null || chosen === null) return;
    clearResult();
    var started = performance.now();
    var result = converter.convert(direction, chosen.bytes,
                                   { language: language.value, utf8: utf8.checked });
    result.log.forEach(function (line) {
      var item = document.createElement('li');
      item.textContent = line;
      log.insertBefore(item, log.firstChild);
    });
    log.setAttribute('data-status', String(result.exitStatus));
    if (result.exitStatus !== 0 && result.exitStatus !== 3) {
      showStatus(text.failed, 'failed');
      return;
    }
    var name = outputName(chosen.name, direction);
    var type = direction === 'csv2pdb' ? 'application/vnd.palm' : 'text/csv';
    downloadUrl = URL.createObjectURL(new Blob([result.output], { type: type }));
    download.href = downloadUrl;
    download.download = name;
    download.textContent = fill(text.download, { name: name });
    download.hidden = false;
    var ms = performance.now() - started;
    statusLine.setAttribute('data-ms', String(Math.round(ms)));
    var took = ms < 1000 ? Math.max(1, Math.round(ms)) + ' ms' : (ms / 1000).toFixed(1) + ' s';
    showStatus(fill(result.exitStatus === 0 ? text.done : text.incomplete, { took: took, name: name }),
               result.exitStatus === 0 ? 'ok' : 'incomplete');
    download.click();
  }

  fileInput.addEventListener('change', function () { take(fileInput.files[0]); });
  ['dragenter', 'dragover'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      event.preventDefault();
      drop.classList.add('over');
    });
  });
  ['dragleave', 'drop'].forEach(function (type) {
    document.addEventListener(type, function () { drop.classList.remove('over'); });
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length > 0) take(event.dataTransfer.files[0]);
  });
  toPdb.addEventListener('click', function () { run('csv2pdb'); });
  toCsv.addEventListener('click', function () { run('pdb2csv'); });

  showStatus(text.loading, '');
  Csv2Vinorel().then(function (module) {
    converter = module;
    document.body.setAttribute('data-ready', 'true');
    showStatus(text.pick, '');
    updateButtons();
  });
})();
