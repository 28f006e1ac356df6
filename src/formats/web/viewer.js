// The plan viewer: draws the containers and their packages, steps through
// the loading and shows what a package is. Every text of the plan is written
// with textContent, never as markup.
(function () {
  'use strict';
  var plan = JSON.parse(document.getElementById('plan').textContent);
  var L = plan.labels;
  var MM = 0.001; // the plan is in millimetres, the scene in metres
  var GAP = 1.2;  // containers side by side, 1.2 of their width apart

  function text(id, value) { document.getElementById(id).textContent = value; }
  function element(tag, parent, value) {
    var e = document.createElement(tag);
    if (value !== undefined) e.textContent = value;
    parent.appendChild(e);
    return e;
  }

  // Where each container stands: side by side across.
  var offsets = [], x = 0;
  plan.containers.forEach(function (c) { offsets.push(x); x += c.width * MM * (1 + GAP); });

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
    g.position.x = offsets[i];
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

  function partsOf(item, p) {
    // [geometry, y from, height] of each part of a package.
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
      return [[unit, 0, item.baseHeight, true], [unit, item.baseHeight, ey - item.baseHeight]];
    return [[unit, 0, ey]];
  }

  var wood = new THREE.MeshLambertMaterial({ color: 0xb08850 });
  var highlight = new THREE.MeshLambertMaterial({ color: 0xffd21f, emissive: 0x553300 });
  var meshes = []; // {mesh, members: [package index], part}
  plan.items.forEach(function (item, i) {
    if (!byItem[i].length) return;
    var material = new THREE.MeshLambertMaterial({ color: item.colour });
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
        matrix.makeScale(p[5] * MM, part[2] * MM, p[7] * MM)
          .setPosition(offsets[p[1]] + p[2] * MM, (p[3] + part[1]) * MM, p[4] * MM);
        m.mesh.setMatrixAt(n, state === 1 ? matrix : hidden);
        m.hi.setMatrixAt(n, state === 2 ? matrix : hidden);
        if (state && m.part === 0) visibleCount++;
      });
      m.mesh.instanceMatrix.needsUpdate = true;
      m.hi.instanceMatrix.needsUpdate = true;
    });
    containerGroups.forEach(function (g, i) { g.visible = onlyContainer < 0 || onlyContainer === i; });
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

  function frame() {
    // The camera looks at what is shown from the door side, a little above.
    var box = new THREE.Box3();
    containerGroups.forEach(function (g, i) {
      if (onlyContainer >= 0 && onlyContainer !== i) return;
      var c = plan.containers[i];
      box.expandByPoint(new THREE.Vector3(offsets[i], 0, 0));
      box.expandByPoint(new THREE.Vector3(offsets[i] + c.width * MM, c.height * MM, c.length * MM));
    });
    if (box.isEmpty()) box.set(new THREE.Vector3(0, 0, 0), new THREE.Vector3(2, 2, 6));
    var centre = box.getCenter(new THREE.Vector3()), size = box.getSize(new THREE.Vector3());
    var reach = Math.max(size.x, size.y, size.z);
    controls.target.copy(centre);
    camera.position.set(centre.x + reach * 0.55, centre.y + reach * 0.75, centre.z + reach * 0.95);
    camera.near = reach / 500;
    camera.far = reach * 20;
    camera.updateProjectionMatrix();
    controls.update();
  }

  function resize() {
    var w = view.clientWidth || 1, h = view.clientHeight || 1;
    renderer.setSize(w, h);
    camera.aspect = w / h;
    camera.updateProjectionMatrix();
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
      box.min.set(offsets[p[1]] + p[2] * MM, p[3] * MM, p[4] * MM);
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
  var legend = document.getElementById('legend');
  element('div', legend, L.legend).style.fontWeight = 'bold';
  plan.items.forEach(function (item) {
    var row = element('div', legend);
    element('span', row).className = 'swatch';
    row.firstChild.style.background = item.colour;
    element('span', row, item.description + ' (' + item.loaded + '/' + item.count + ')');
  });

  // "#step=3" or "#step=last", "#container=1": a view to open with.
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

  document.body.setAttribute('data-packages', String(plan.packages.length));
  window.addEventListener('resize', resize);
  frame();
  resize();
  update();
})();
