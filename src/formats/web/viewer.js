// The plan viewer: draws the containers and their packages, steps through
// the loading and shows what a package is. Every text of the plan is written
// with textContent, never as markup.
(function () {
  'use strict';
  var plan = JSON.parse(document.getElementById('plan').textContent);
  var L = plan.labels;
  var MM = 0.001; // the plan is in millimetres, the scene in metres
  var GAP = 1.2;  // containers side by side, 1.2 of their width apart
  var ROW_GAP = 0.3; // rows of containers a third of a length apart
  // Where the first view looks from (towards the door, from the right, above).
  var VIEW_FROM = new THREE.Vector3(0.55, 0.75, 0.95).normalize();

  function text(id, value) { document.getElementById(id).textContent = value; }
  function element(tag, parent, value) {
    var e = document.createElement(tag);
    if (value !== undefined) e.textContent = value;
    parent.appendChild(e);
    return e;
  }

  // Where each container stands: in rows of equal cells, as many per row as
  // make the whole about as wide on the screen as the view, each row behind
  // the one before. Returns the number per row.
  var places = [];
  var cellX = 0, cellZ = 0;
  plan.containers.forEach(function (c) {
    cellX = Math.max(cellX, c.width * MM * (1 + GAP));
    cellZ = Math.max(cellZ, c.length * MM * (1 + ROW_GAP));
  });
  function layOut(aspect) {
    var n = plan.containers.length, best = 1, bestMiss = Infinity;
    for (var columns = 1; columns <= n; columns++) {
      var rows = Math.ceil(n / columns);
      // Seen from above at an angle, depth looks about 0.65 of its size.
      var miss = Math.abs(Math.log(columns * cellX / (rows * cellZ * 0.65) / aspect));
      if (miss < bestMiss - 1e-9) { bestMiss = miss; best = columns; }
    }
    places = plan.containers.map(function (c, i) {
      return { x: (i % best) * cellX, z: -Math.floor(i / best) * cellZ };
    });
    return best;
  }
  var columnsLaidOut = layOut(16 / 9);

  var view = document.getElementById('view');
  var renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
  renderer.setPixelRatio(window.devicePixelRatio || 1);
  renderer.setClearColor(0xf4f4ee);
  view.appendChild(renderer.domElement);
  var scene = new THREE.Scene();
  scene.add(new THREE.AmbientLight(0xffffff, 0.55));
  var sun = new THREE.DirectionalLight(0xffffff, 0.6);
  sun.position.set(-3, 8, 5);
  scene.add(sun);
  var camera = new THREE.PerspectiveCamera(40, 1, 0.05, 2000);
  var controls = new THREE.OrbitControls(camera, renderer.domElement);
  controls.addEventListener('change', render);
  // Until the user turns or zooms, a new window size frames the view again.
  var framed = false;
  controls.addEventListener('start', function () { framed = false; });

  // The containers: a see-through shell with its edges and a floor.
  var containerGroups = plan.containers.map(function (c, i) {
    var g = new THREE.Group();
    var size = new THREE.Vector3(c.width * MM, c.height * MM, c.length * MM);
    var box = new THREE.BoxBufferGeometry(size.x, size.y, size.z);
    var shell = new THREE.Mesh(box, new THREE.MeshBasicMaterial({ color: 0x6a6dab, transparent: true, opacity: 0.08, depthWrite: false }));
    var edges = new THREE.LineSegments(new THREE.EdgesGeometry(box), new THREE.LineBasicMaterial({ color: 0x31307f }));
    shell.position.copy(size).multiplyScalar(0.5);
    edges.position.copy(shell.position);
    var floor = new THREE.Mesh(new THREE.PlaneBufferGeometry(size.x, size.z), new THREE.MeshLambertMaterial({ color: 0xb9b9c8, side: THREE.DoubleSide }));
    floor.rotation.x = -Math.PI / 2;
    floor.position.set(size.x / 2, -0.002, size.z / 2);
    g.add(shell, edges, floor);
    scene.add(g);
    return g;
  });

  // Packages: one instanced mesh per item and part (box, drum, pallet base),
  // so even thousands of packages are a few draw calls.
  var unit = new THREE.BoxBufferGeometry(1, 1, 1).translate(0.5, 0.5, 0.5);
  var drum = new THREE.CylinderBufferGeometry(0.5, 0.5, 1, 24).translate(0.5, 0.5, 0.5);
  var drumLying = drum.clone().rotateZ(Math.PI / 2).translate(1, 0, 0); // axis across
  var drumAlong = drum.clone().rotateX(Math.PI / 2).translate(0, 1, 0); // axis along
  var stepOf = new Int32Array(plan.packages.length).fill(-1);
  plan.steps.forEach(function (s, i) { s.packages.forEach(function (p) { stepOf[p] = i; }); });
  var byItem = plan.items.map(function () { return []; });
  plan.packages.forEach(function (p, i) { byItem[p[0]].push(i); });

  // A pallet's base as the window draws it: a deck (its upper 0.3) on three
  // runners (0.16 of the footprint wide each), along the depth unless turned.
  var DECK = 0.3, RUNNER = 0.16;
  function palletParts(p, base, height) {
    var parts = [[unit, base, height - base], [unit, base * (1 - DECK), base * DECK, true]];
    var along = p[8] === 0;
    [0, (1 - RUNNER) / 2, 1 - RUNNER].forEach(function (at) {
      parts.push(along ? [unit, 0, base * (1 - DECK), true, at, RUNNER, 0, 1]
                       : [unit, 0, base * (1 - DECK), true, 0, 1, at, RUNNER]);
    });
    return parts;
  }

  function partsOf(item, p) {
    // [geometry, y from, height, wood, x from, width, z from, depth] of each
    // part of a package; the last four are shares of its footprint (0, 1, 0, 1
    // when left out).
    var ex = p[5], ey = p[6], ez = p[7];
    if (item.shape === 'cylinder') {
      var g = drum;
      if (Math.abs(ex - ey) > 0.5 || Math.abs(ez - ey) > 0.5) {
        // The axis is the side that differs from the other two.
        if (Math.abs(ey - ez) < 0.5) g = drumLying; else if (Math.abs(ex - ey) < 0.5) g = drumAlong;
      }
      return [[g, 0, ey]];
    }
    if (item.shape === 'pallet' && item.baseHeight > 0 && item.baseHeight < ey)
      return palletParts(p, item.baseHeight, ey);
    return [[unit, 0, ey]];
  }

  var wood = new THREE.MeshLambertMaterial({ color: 0xb08850 });
  var highlight = new THREE.MeshLambertMaterial({ color: 0xffd21f, emissive: 0x553300 });
  var meshes = []; // {mesh, members: [package index], part}
  var itemMaterials = plan.items.map(function (item) { return new THREE.MeshLambertMaterial({ color: item.colour }); });
  plan.items.forEach(function (item, i) {
    if (!byItem[i].length) return;
    var material = itemMaterials[i];
    var sample = partsOf(item, plan.packages[byItem[i][0]]);
    sample.forEach(function (part, k) {
      var groups = {};
      byItem[i].forEach(function (pi) {
        var own = partsOf(item, plan.packages[pi]);
        var g = (own[k] || own[0])[0];
        (groups[g.uuid] = groups[g.uuid] || { geometry: g, members: [] }).members.push(pi);
      });
      Object.keys(groups).forEach(function (key) {
        var m = groups[key];
        // Each instanced mesh has a geometry of its own: the library binds
        // instance data per geometry, so shared ones would draw each other's.
        var mesh = new THREE.InstancedMesh(m.geometry.clone(), part[3] ? wood : material, m.members.length);
        var hi = new THREE.InstancedMesh(m.geometry.clone(), highlight, m.members.length);
        // The library culls an instanced mesh by its geometry's bounds, the
        // unit part at the origin, not by where the instances stand: it would
        // leave out every container away from the origin.
        mesh.frustumCulled = hi.frustumCulled = false;
        scene.add(mesh, hi);
        meshes.push({ mesh: mesh, hi: hi, members: m.members, part: k, item: item });
      });
    });
  });

  var hidden = new THREE.Matrix4().makeScale(0, 0, 0);
  var matrix = new THREE.Matrix4();
  var step = plan.steps.length; // all steps shown; a smaller value shows the loading up to it
  var onlyContainer = -1;       // -1: all side by side
  var visibleCount = 0;

  function shown(pi) {
    var p = plan.packages[pi];
    if (onlyContainer >= 0 && p[1] !== onlyContainer) return 0;
    var s = stepOf[pi];
    if (step >= plan.steps.length || s < 0) return 1;
    return s < step ? 1 : s === step ? 2 : 0;
  }

  function update() {
    visibleCount = 0;
    meshes.forEach(function (m) {
      var item = m.item;
      m.members.forEach(function (pi, n) {
        var p = plan.packages[pi];
        var part = partsOf(item, p)[m.part];
        var state = part ? shown(pi) : 0;
        part = part || [null, 0, 0];
        var at = places[p[1]], x0 = part[4] || 0, xs = part.length > 5 ? part[5] : 1;
        var z0 = part[6] || 0, zs = part.length > 7 ? part[7] : 1;
        matrix.makeScale(p[5] * xs * MM, part[2] * MM, p[7] * zs * MM)
          .setPosition(at.x + (p[2] + p[5] * x0) * MM, (p[3] + part[1]) * MM, at.z + (p[4] + p[7] * z0) * MM);
        m.mesh.setMatrixAt(n, state === 1 ? matrix : hidden);
        m.hi.setMatrixAt(n, state === 2 ? matrix : hidden);
        if (state && m.part === 0) visibleCount++;
      });
      m.mesh.instanceMatrix.needsUpdate = true;
      m.hi.instanceMatrix.needsUpdate = true;
    });
    containerGroups.forEach(function (g, i) {
      g.position.set(places[i].x, 0, places[i].z);
      g.visible = onlyContainer < 0 || onlyContainer === i;
    });
    document.body.setAttribute('data-visible', String(visibleCount));
    showStep();
    render();
  }

  function showStep() {
    var slider = document.getElementById('slider');
    slider.max = String(plan.steps.length);
    slider.value = String(step);
    if (step >= plan.steps.length) {
      text('stepText', plan.steps.length + ' ' + L.steps);
      return;
    }
    var s = plan.steps[step], item = plan.items[s.item], c = plan.containers[s.container];
    text('stepText', L.step + ' ' + (step + 1) + ' ' + L.of + ' ' + plan.steps.length + ': ' +
      s.packages.length + ' × ' + item.description + ' (' + s.weight + ') – ' + (c.name || L.container));
  }

  // The camera looks at what is shown from VIEW_FROM, just far enough away
  // that every corner of it is inside the picture.
  function frame() {
    var corners = [];
    plan.containers.forEach(function (c, i) {
      if (onlyContainer >= 0 && onlyContainer !== i) return;
      for (var k = 0; k < 8; k++)
        corners.push(new THREE.Vector3(places[i].x + (k & 1 ? c.width * MM : 0), k & 2 ? c.height * MM : 0,
                                       places[i].z + (k & 4 ? c.length * MM : 0)));
    });
    if (!corners.length) corners = [new THREE.Vector3(0, 0, 0), new THREE.Vector3(2, 2, 6)];
    var centre = new THREE.Box3().setFromPoints(corners).getCenter(new THREE.Vector3());
    camera.position.copy(centre).add(VIEW_FROM);
    camera.lookAt(centre);
    camera.updateMatrixWorld();
    var tanY = Math.tan(camera.fov * Math.PI / 360) / 1.06, tanX = tanY * camera.aspect; // a small margin
    var back = 0, reach = 0;
    corners.forEach(function (corner) {
      var v = corner.clone().applyMatrix4(camera.matrixWorldInverse); // depth is -z, one unit away now
      back = Math.max(back, v.z + Math.abs(v.x) / tanX, v.z + Math.abs(v.y) / tanY);
      reach = Math.max(reach, corner.distanceTo(centre));
    });
    var distance = Math.max(1 + back, 0.5);
    controls.target.copy(centre);
    camera.position.copy(centre).addScaledVector(VIEW_FROM, distance);
    camera.near = Math.max(0.01, distance - reach) / 4;
    camera.far = distance + reach * 4;
    camera.updateProjectionMatrix();
    controls.update();
    framed = true;
  }

  function resize() {
    var w = view.clientWidth || 1, h = view.clientHeight || 1;
    renderer.setSize(w, h);
    camera.aspect = w / h;
    camera.updateProjectionMatrix();
    // Another shape of window may want another number of containers per row.
    var columns = layOut(camera.aspect);
    if (columns !== columnsLaidOut) {
      columnsLaidOut = columns;
      frame();
      update();
    } else if (framed) {
      frame();
    }
    render();
  }

  var pending = false;
  function render() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function () {
      pending = false;
      renderer.render(scene, camera);
      if (!document.body.hasAttribute('data-ready')) // for the benchmark
        document.body.setAttribute('data-first-frame-ms', String(Math.round(performance.now())));
      document.body.setAttribute('data-ready', '1');
    });
  }

  // Hover or tap: the nearest package under the pointer, by its box.
  var ray = new THREE.Raycaster(), pointer = new THREE.Vector2(), tip = document.getElementById('tip');
  var hit = new THREE.Vector3(), box = new THREE.Box3();
  function pick(clientX, clientY) {
    var r = renderer.domElement.getBoundingClientRect();
    pointer.set((clientX - r.left) / r.width * 2 - 1, -(clientY - r.top) / r.height * 2 + 1);
    ray.setFromCamera(pointer, camera);
    var best = -1, bestDistance = Infinity;
    plan.packages.forEach(function (p, i) {
      if (!shown(i)) return;
      box.min.set(places[p[1]].x + p[2] * MM, p[3] * MM, places[p[1]].z + p[4] * MM);
      box.max.set(box.min.x + p[5] * MM, box.min.y + p[6] * MM, box.min.z + p[7] * MM);
      if (ray.ray.intersectBox(box, hit)) {
        var d = hit.distanceTo(ray.ray.origin);
        if (d < bestDistance) { bestDistance = d; best = i; }
      }
    });
    return best;
  }
  function describe(i) {
    var item = plan.items[plan.packages[i][0]];
    var lines = [item.description, L.size + ': ' + item.size, L.weight + ': ' + item.weight];
    if (item.restrictions) lines.push(L.restrictions + ': ' + item.restrictions);
    if (item.dangerous) lines.push(L.dangerous + ': ' + item.dangerous);
    return lines.join('\n');
  }
  function showTip(e) {
    var i = pick(e.clientX, e.clientY);
    if (i < 0) { tip.style.display = 'none'; return; }
    tip.textContent = describe(i);
    tip.style.left = (e.clientX + 14) + 'px';
    tip.style.top = (e.clientY + 14) + 'px';
    tip.style.display = 'block';
  }
  renderer.domElement.addEventListener('pointermove', function (e) { if (!e.buttons) showTip(e); });
  renderer.domElement.addEventListener('pointerup', function (e) { if (e.pointerType !== 'mouse') showTip(e); });
  renderer.domElement.addEventListener('pointerleave', function () { tip.style.display = 'none'; });

  // The panel: title, container choice, stepper, totals, rules, legend.
  document.title = plan.title + ' – Quolt!';
  text('title', plan.title);
  var choice = document.getElementById('containerChoice');
  element('option', choice, L.all + ' (' + plan.containers.length + ')').value = '-1';
  plan.containers.forEach(function (c, i) {
    element('option', choice, (c.name || L.container) + ' – ' + c.type).value = String(i);
  });
  choice.addEventListener('change', function () { onlyContainer = Number(choice.value); frame(); update(); });
  text('previous', '◀ ' + L.previous);
  text('next', L.next + ' ▶');
  function goTo(s) { step = Math.max(0, Math.min(plan.steps.length, s)); update(); }
  document.getElementById('previous').addEventListener('click', function () { goTo(step - 1); });
  document.getElementById('next').addEventListener('click', function () { goTo(step + 1); });
  document.getElementById('slider').addEventListener('input', function (e) { goTo(Number(e.target.value)); });

  var totals = document.getElementById('totals');
  var t = plan.totals;
  element('div', totals, L.containers + ': ' + t.containers);
  element('div', totals, L.loaded + ': ' + t.loaded + ', ' + L.notLoaded + ': ' + t.notLoaded);
  element('div', totals, L.weight + ': ' + t.weight + ', ' + L.cubage + ': ' + t.cubage);
  plan.containers.forEach(function (c) {
    element('div', totals, (c.name || L.container) + ': ' + c.packages + ' ' + (c.packages === 1 ? L.package : L.packages) + ', ' + c.weight +
      (c.utilisation ? ', ' + L.utilisation + ' ' + c.utilisation : ''));
    (c.axles || []).forEach(function (line) { element('div', totals, line).className = 'axles'; });
  });
  var rules = document.getElementById('rules');
  rules.textContent = plan.rules.line;
  rules.title = plan.rules.problems.join('\n');
  if (!plan.rules.kept) rules.className = 'bad';

  // Colours by item or by stop, and the packages unloaded at one stop: those
  // of other stops stay in place, greyed and see-through.
  var colourBy = 'item'; // or 'stop'
  var onlyStop = -1;     // -1: every stop
  var stopColour = {};
  plan.stops.forEach(function (s) { stopColour[s.stop] = s.colour; });
  var loadedAtStop = {};
  plan.items.forEach(function (item) { loadedAtStop[item.stop] = (loadedAtStop[item.stop] || 0) + item.loaded; });

  function paint() {
    plan.items.forEach(function (item, i) {
      var m = itemMaterials[i], away = onlyStop >= 0 && item.stop !== onlyStop;
      m.color.set(away ? '#b4b4b4' : colourBy === 'stop' ? stopColour[item.stop] : item.colour);
      m.transparent = away;
      m.opacity = away ? 0.25 : 1;
      m.depthWrite = !away;
      m.needsUpdate = true;
    });
    fillLegend();
    fillUnloading();
    document.body.setAttribute('data-colours', colourBy);
    render();
  }

  var legend = document.getElementById('legend');
  function swatchRow(colour, caption) {
    var row = element('div', legend);
    element('span', row).className = 'swatch';
    row.firstChild.style.background = colour;
    element('span', row, caption);
  }
  function fillLegend() {
    legend.textContent = '';
    element('div', legend, L.legend).style.fontWeight = 'bold';
    if (colourBy === 'stop')
      plan.stops.forEach(function (s) {
        var n = loadedAtStop[s.stop] || 0;
        swatchRow(s.colour, L.stop + ' ' + s.stop + ' (' + n + ' ' + (n === 1 ? L.package : L.packages) + ')');
      });
    else
      plan.items.forEach(function (item) {
        swatchRow(item.colour, item.description + ' (' + item.loaded + '/' + item.count + ')');
      });
  }

  // What comes off at the chosen stop, container by container.
  var unloading = document.getElementById('unloading');
  function fillUnloading() {
    unloading.textContent = '';
    if (onlyStop < 0) return;
    element('div', unloading, L.unloadedAt.replace('%1', String(onlyStop))).style.fontWeight = 'bold';
    var counts = plan.containers.map(function () { return {}; });
    plan.packages.forEach(function (p) {
      if (plan.items[p[0]].stop === onlyStop) counts[p[1]][p[0]] = (counts[p[1]][p[0]] || 0) + 1;
    });
    counts.forEach(function (items, c) {
      var parts = Object.keys(items).map(function (i) { return items[i] + ' × ' + plan.items[i].description; });
      if (parts.length)
        element('div', unloading, (plan.containers[c].name || L.container + ' ' + (c + 1)) + ': ' + parts.join(', '));
    });
    if (unloading.childNodes.length === 1) element('div', unloading, '–');
  }

  var colourChoice = document.getElementById('colourChoice');
  text('colourLabel', L.colours + ' ');
  element('option', colourChoice, L.byItem).value = 'item';
  element('option', colourChoice, L.byStop).value = 'stop';
  colourChoice.addEventListener('change', function () { colourBy = colourChoice.value; paint(); });
  var stopChoice = document.getElementById('stopChoice');
  element('option', stopChoice, L.allStops).value = '-1';
  plan.stops.forEach(function (s) { element('option', stopChoice, L.stop + ' ' + s.stop).value = String(s.stop); });
  stopChoice.addEventListener('change', function () { onlyStop = Number(stopChoice.value); paint(); });
  if (plan.stops.length < 2) document.getElementById('stops').style.display = 'none';

  // "#step=3" or "#step=last", "#container=1", "#colours=stop", "#stop=2": a view to open with.
  var args = {};
  location.hash.replace(/^#/, '').split('&').forEach(function (kv) {
    var at = kv.indexOf('=');
    if (at > 0) args[kv.slice(0, at)] = kv.slice(at + 1);
  });
  if (args.container !== undefined) {
    onlyContainer = Math.max(-1, Math.min(plan.containers.length - 1, Number(args.container) || 0));
    choice.value = String(onlyContainer);
  }
  if (args.step !== undefined)
    step = args.step === 'last' ? plan.steps.length - 1 : Math.max(0, Number(args.step) - 1 || 0);
  if (args.colours === 'stop' || args.colours === 'item') colourChoice.value = colourBy = args.colours;
  if (args.stop !== undefined && stopColour[Number(args.stop)] !== undefined) {
    onlyStop = Number(args.stop);
    stopChoice.value = String(onlyStop);
  }

  document.body.setAttribute('data-packages', String(plan.packages.length));
  window.addEventListener('resize', resize);
  resize();
  frame();
  paint();
  update();
})();
