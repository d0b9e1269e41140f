#!/usr/bin/env node
// Checks T-SQL batches against the ANTLR grammar of the language and reports the first syntax error of each.
//
//   node check.js [--json] [--structure] [FILE]
//
// FILE (standard input when absent or "-") holds either a JSON array of batch texts or an orbeno-host
// transcript (JSON Lines), whose SpustSQL and OtevriSQL entries are the batches. The text of an
// EXEC (N'...') of one constant string is checked as a batch of its own.
// Output: one line per failing batch ("batch 3 (transcript line 17) at 2:14 near 'FROM': ..."), or with
// --json an array of {batch, source, line, column, near, message}. --structure prints instead, per batch,
// the control flow of its statements (blocks, IF, WHILE, TRY/CATCH, GOTO and labels, RETURN, BREAK,
// CONTINUE, the transaction statements) and the variables it declares, for checks the grammar cannot make.
// Exit status: 0 every batch parses, 1 a batch does not, 2 bad input.
'use strict';
const fs = require('fs');
const path = require('path');

// The grammar takes most of a second to load, so the server's starter and stopper, which parse nothing, do
// without it.
let sql;
let P;
let PredictionMode;
let BailErrorStrategy;
function loadGrammar() {
  if (sql) return;
  const g = require('antlr4ts-sql');
  sql = new g.antlr4tsSQL(g.SQLDialect.TSQL);
  P = g.TSQLGrammar;
  PredictionMode = g.PredictionMode;
  BailErrorStrategy = g.BailErrorStrategy;
}

// The lexer reads through an upper-casing stream that cannot give text back, so node texts come from the batch.
function textOf(batch, node) {
  if (node.symbol) return batch.substring(node.symbol.startIndex, node.symbol.stopIndex + 1);
  return node.stop ? batch.substring(node.start.startIndex, node.stop.stopIndex + 1) : '';
}

// Line and column (both from 1) of a character index; CR LF, a bare CR and a bare LF each end a line.
function position(text, index) {
  let line = 1;
  let start = 0;
  for (let i = 0; i < index && i < text.length; ++i) {
    const c = text[i];
    if (c === '\r' || c === '\n') {
      if (c === '\r' && text[i + 1] === '\n') ++i;
      ++line;
      start = i + 1;
    }
  }
  return { line, column: index - start + 1 };
}

// The fast SLL prediction settles almost every batch; only a batch it cannot settle is parsed again in full LL
// mode, which reports the true first error.
function parse(text) {
  loadGrammar();
  const lexerErrors = [];
  const quick = sql.getParser(sql.getTokens(text, [{ syntaxError: () => lexerErrors.push(true) }]), []);
  quick.interpreter.setPredictionMode(PredictionMode.SLL);
  quick.errorHandler = new BailErrorStrategy();
  try {
    const tree = sql.getParseTree(quick);
    if (!lexerErrors.length) return { tree, errors: [] };
  } catch (e) {
    // Parsed again below.
  }
  const errors = [];
  const listener = {
    syntaxError(recognizer, symbol, line, column, message, e) {
      let index;
      let near;
      if (symbol && symbol.startIndex !== undefined) {
        index = symbol.startIndex;
        near = symbol.type === -1 ? '<end of batch>' : text.substring(symbol.startIndex, symbol.stopIndex + 1);
      } else {
        index = e && e.startIndex !== undefined ? e.startIndex : 0;
        near = text.substr(index, 1);
      }
      // The upper-casing stream leaves the quoted input of ANTLR's messages empty; "near" tells it.
      // A list of hundreds of expected tokens says nothing.
      message = message
        .replace(/ at(?: input)?:? '.*'$/, '')
        .replace(/^mismatched input '.*?'/, 'mismatched input')
        .replace(/ expecting \{.{200,}\}$/, '');
      errors.push({ index, near, message });
    },
  };
  const tree = sql.getParseTree(sql.getParser(sql.getTokens(text, [listener]), [listener]));
  errors.sort((a, b) => a.index - b.index);
  return { tree, errors };
}

// The text of EXEC (N'...') when its argument is one constant string, with its doubled quotes undone, and
// for each of its characters the index of that character in the batch.
function execStrings(batch, tree) {
  const found = [];
  const visit = (node) => {
    if (node instanceof P.Execute_var_stringContext && node.childCount === 1) {
      const literal = textOf(batch, node);
      if (/^N?'[\s\S]*'$/i.test(literal)) {
        let text = '';
        const at = [];
        const start = node.start.startIndex + literal.indexOf("'") + 1;
        for (let i = start; i < node.stop.stopIndex; ++i) {
          at.push(i);
          text += batch[i];
          if (batch[i] === "'") ++i;
        }
        at.push(node.stop.stopIndex);
        found.push({ text, at });
      }
    }
    for (let i = 0; i < node.childCount; ++i) {
      const c = node.getChild(i);
      if (c.childCount !== undefined) visit(c);
    }
  };
  visit(tree);
  return found;
}

// Forms that SQL Server accepts and the grammar does not, each with a form of the same meaning to the parser
// that the grammar reads. The stand-in is padded to the length of what it replaces, so that positions hold,
// and the rest of the batch is still checked. Add a form only when the plug-in sends it and a rewrite of the
// statement would change what it does.
const ACCEPTED = [
  // Re-enabling a constraint and checking the existing rows (the constraint becomes trusted again); without
  // WITH CHECK the server would not check them. The grammar knows WITH CHECK only before ADD.
  { form: /\bWITH\s+CHECK\s+(CHECK\s+CONSTRAINT)\b/gi, standIn: 'CHECK CONSTRAINT' },
  // A default added to an existing column (ADD CONSTRAINT ... DEFAULT value FOR column): the grammar takes
  // only an unsigned whole number there, not 0.0, -1 or ((0)); the server takes any constant.
  { form: /\bDEFAULT\s+(?:\(\s*)*[-+]?(?:\d+\.?\d*|\.\d+)(?:\s*\))*(?=\s+FOR\s)/gi, standIn: 'DEFAULT 0' },
  // The session's limit on long values that a SELECT returns (the host lifts a driver's smaller default);
  // no other statement sets it, and the grammar lacks the option.
  { form: /\bSET\s+TEXTSIZE\s+-?\d+/gi, standIn: 'SET NOCOUNT ON' },
];

function withStandIns(text) {
  let out = text;
  for (const { form, standIn } of ACCEPTED) out = out.replace(form, (m) => standIn.padEnd(m.length, ' '));
  return out;
}

// The first error of a batch and of the EXEC strings in it; the text near it is quoted as the batch has it.
function firstError(original) {
  const text = withStandIns(original);
  const { tree, errors } = parse(text);
  if (errors.length) {
    const e = errors[0];
    return e.near === '<end of batch>' ? e : { ...e, near: original.substr(e.index, e.near.length) };
  }
  for (const inner of execStrings(text, tree)) {
    const e = firstError(inner.text);
    if (e) {
      const at = (i) => inner.at[Math.min(i, inner.at.length - 1)];
      const index = at(e.index);
      const near = e.near === '<end of batch>' ? e.near : original.substring(index, at(e.index + e.near.length));
      return { index, near, message: 'in the EXEC string: ' + e.message };
    }
  }
  return null;
}

// --- Control flow -----------------------------------------------------------------------------------------

let batchText = '';
const upperText = (node) => textOf(batchText, node).toUpperCase().replace(/\s+/g, '');

function statements(list) {
  const out = [];
  for (const c of list) {
    const n = statement(c);
    if (n) out.push(n);
  }
  return out;
}

function statement(clauses) {
  const cfl = clauses.cfl_statement();
  if (cfl) {
    if (cfl.block_statement()) return { k: 'block', body: statements(cfl.block_statement().sql_clauses()) };
    if (cfl.break_statement()) return { k: 'break' };
    if (cfl.continue_statement()) return { k: 'continue' };
    if (cfl.return_statement()) return { k: 'return' };
    if (cfl.goto_statement()) {
      const g = cfl.goto_statement();
      return { k: g.GOTO() ? 'goto' : 'label', name: upperText(g.id()) };
    }
    if (cfl.if_statement()) {
      const s = cfl.if_statement();
      const branches = s.sql_clauses();
      return {
        k: 'if',
        cond: upperText(s.search_condition()),
        then: statements([branches[0]]),
        else: statements(branches.slice(1)),
      };
    }
    if (cfl.while_statement()) {
      const s = cfl.while_statement();
      const body = s.sql_clauses() ? statements([s.sql_clauses()]) : [{ k: s.BREAK() ? 'break' : 'continue' }];
      return { k: 'while', cond: upperText(s.search_condition()), body };
    }
    if (cfl.try_catch_statement()) {
      const s = cfl.try_catch_statement();
      const all = s.sql_clauses();
      const tryEnd = s.END(0).symbol.tokenIndex;
      return {
        k: 'try',
        body: statements(all.filter((c) => c.stop.tokenIndex < tryEnd)),
        catch: statements(all.filter((c) => c.start.tokenIndex > tryEnd)),
      };
    }
    return null;
  }
  const other = clauses.another_statement();
  if (other && other.transaction_statement()) {
    const words = upperText(other.transaction_statement());
    for (const [prefix, k] of [['BEGINDISTRIBUTED', 'begin'], ['BEGIN', 'begin'], ['COMMIT', 'commit'],
                               ['ROLLBACK', 'rollback'], ['SAVE', 'save']]) {
      if (!words.startsWith(prefix)) continue;
      const tx = other.transaction_statement();
      const id = tx.id && tx.id();
      const node = { k };
      if (id && (k === 'rollback' || k === 'save')) node.name = upperText(id);
      return node;
    }
  }
  return null;
}

// Variables a batch declares (parameters and DECLARE), each with the UTF-8 byte offset of its declaration.
function declarations(tree) {
  const out = [];
  const add = (token, parameter = false) => out.push({
    name: batchText.substring(token.startIndex, token.stopIndex + 1).toUpperCase(),
    offset: Buffer.byteLength(batchText.substring(0, token.startIndex), 'utf8'),
    parameter,
  });
  const visit = (node) => {
    if (node instanceof P.Procedure_paramContext) add(node.LOCAL_ID().symbol, true);
    if (node instanceof P.Declare_localContext) add(node.LOCAL_ID().symbol);
    if (node instanceof P.Declare_statementContext && node.LOCAL_ID()) add(node.LOCAL_ID().symbol);
    for (let i = 0; i < node.childCount; ++i) {
      const c = node.getChild(i);
      if (c.childCount !== undefined) visit(c);
    }
  };
  visit(tree);
  return out;
}

function structure(original) {
  const text = withStandIns(original);
  batchText = text;
  const { tree, errors } = parse(text);
  if (errors.length) return { error: errors[0].message };
  let body = null;
  const find = (node) => {
    if (body) return;
    if (node instanceof P.Create_or_alter_procedureContext || node instanceof P.Create_or_alter_dml_triggerContext) {
      body = node.sql_clauses();
      return;
    }
    for (let i = 0; i < node.childCount; ++i) {
      const c = node.getChild(i);
      if (c.childCount !== undefined) find(c);
    }
  };
  find(tree);
  if (!body) {
    body = [];
    const collect = (node) => {
      for (let i = 0; i < node.childCount; ++i) {
        const c = node.getChild(i);
        if (c instanceof P.Sql_clausesContext) body.push(c);
        else if (c.childCount !== undefined) collect(c);
      }
    };
    collect(tree);
  }
  return { statements: statements(body), declared: declarations(tree) };
}

// --- Input ------------------------------------------------------------------------------------------------

function readBatches(input) {
  const trimmed = input.trimStart();
  if (trimmed.startsWith('[')) {
    const array = JSON.parse(input);
    if (!Array.isArray(array) || array.some((b) => typeof b !== 'string')) {
      throw new Error('expected a JSON array of batch texts');
    }
    return array.map((text, i) => ({ text, source: `item ${i + 1}` }));
  }
  const batches = [];
  input.split('\n').forEach((line, i) => {
    if (!line.trim()) return;
    let entry;
    try {
      entry = JSON.parse(line);
    } catch (e) {
      throw new Error(`transcript line ${i + 1} is not JSON: ${e.message}`);
    }
    if ((entry.op === 'SpustSQL' || entry.op === 'OtevriSQL') && Array.isArray(entry.args) &&
        typeof entry.args[0] === 'string') {
      batches.push({ text: entry.args[0], source: `transcript line ${i + 1}` });
    }
  });
  return batches;
}

// The failing batches of a list, as --json prints them.
function failuresOf(batches) {
  const failures = [];
  batches.forEach((b, i) => {
    const e = firstError(b.text);
    if (!e) return;
    const { line, column } = position(b.text, e.index);
    failures.push({ batch: i + 1, source: b.source, line, column, near: e.near, message: e.message });
  });
  return failures;
}

// --- Server -----------------------------------------------------------------------------------------------
//
// A test process that starts node pays for loading the grammar and for the parser's prediction cache, which
// fills only as it parses (a fresh process parses a few hundred batches several times slower than a warm
// one). The server keeps one checker for a whole test run:
//
//   node check.js --start SOCKET   stops whatever serves at SOCKET, starts a server there in the background
//                                  and returns once it answers; the server stops when the process that ran
//                                  --start ends, when it has had no request for --idle seconds (default 300)
//                                  or when SOCKET is removed or taken over
//   node check.js --stop SOCKET    stops the server at SOCKET and removes a socket file nobody serves
//   node check.js --serve SOCKET [--owner PID] [--idle SECONDS]   the server itself, in the foreground
//
// Each connection carries one request, a line of JSON: {"mode": "json" or "structure", "batches": [texts]},
// {"mode": "ping"} or {"mode": "stop"}. The answer is one line of JSON: {"checker", "pid", "count", "result"},
// where result is what --json or --structure prints for the batches and count is how many were checked, or
// {"checker", "pid", "error"}. "checker" names the check.js and grammar the server loaded (see checkerId), so
// that a client can tell a server of an older checker and not use it.

// FNV-1a (64 bits, as 16 hexadecimal digits) of check.js followed by package-lock.json, as they were when
// this process started.
const checkerText = (() => {
  try {
    return Buffer.concat([fs.readFileSync(__filename), fs.readFileSync(path.join(__dirname, 'package-lock.json'))]);
  } catch (e) {
    return Buffer.alloc(0);
  }
})();
function checkerId() {
  let h = 14695981039346656037n;
  for (const byte of checkerText) h = BigInt.asUintN(64, (h ^ BigInt(byte)) * 1099511628211n);
  return h.toString(16).padStart(16, '0');
}

function answer(request) {
  if (!request || typeof request !== 'object') throw new Error('a request is a JSON object');
  if (request.mode === 'ping') return {};
  const batches = request.batches;
  if (!Array.isArray(batches) || batches.some((b) => typeof b !== 'string')) {
    throw new Error('expected "batches", an array of batch texts');
  }
  const list = batches.map((text, i) => ({ text, source: `item ${i + 1}` }));
  if (request.mode === 'json') return { count: list.length, result: failuresOf(list) };
  if (request.mode === 'structure') return { count: list.length, result: list.map((b) => structure(b.text)) };
  throw new Error(`unknown mode ${JSON.stringify(request.mode)}`);
}

// Sends one request to the server at `socket`; calls back with (error, answer).
function ask(socket, request, done, timeoutMs = 5000) {
  const net = require('net');
  const conn = net.createConnection(socket);
  const chunks = [];
  let finished = false;
  const finish = (err, value) => {
    if (finished) return;
    finished = true;
    conn.destroy();
    done(err, value);
  };
  conn.setTimeout(timeoutMs, () => finish(new Error('no answer')));
  conn.on('connect', () => conn.write(JSON.stringify(request) + '\n'));
  conn.on('data', (c) => chunks.push(c));
  conn.on('error', (e) => finish(e));
  conn.on('end', () => {
    try {
      finish(null, JSON.parse(Buffer.concat(chunks).toString('utf8')));
    } catch (e) {
      finish(new Error('the answer is not JSON'));
    }
  });
}

// Whether a process runs; one that has ended and waits for its parent to reap it does not.
const alive = (pid) => {
  try {
    process.kill(pid, 0);
  } catch (e) {
    return e.code === 'EPERM';
  }
  try {
    return !/^\d+ \(.*\) Z/.test(fs.readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch (e) {
    return e.code !== 'ENOENT';
  }
};

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

const askAsync = (socket, request, timeoutMs) =>
  new Promise((resolve) => ask(socket, request, (err, value) => resolve(err ? null : value), timeoutMs));

// The longest path a unix socket takes on Linux (sun_path holds 108 bytes with the closing zero).
const kSocketPathMax = 107;

// Stops the server at `socket`, waiting until its process has ended; removes a socket file nobody serves.
async function stop(socket) {
  const reply = await askAsync(socket, { mode: 'stop' }, 5000);
  if (reply && Number.isInteger(reply.pid)) {
    for (let i = 0; i < 100 && alive(reply.pid); ++i) await sleep(50);
    if (alive(reply.pid)) process.kill(reply.pid, 'SIGKILL');
  }
  try {
    if (fs.statSync(socket).isSocket() && !(await askAsync(socket, { mode: 'ping' }, 1000))) fs.unlinkSync(socket);
  } catch (e) {
    // Nothing there.
  }
  try {
    if (fs.statSync(`${socket}.log`).size === 0) fs.unlinkSync(`${socket}.log`);
  } catch (e) {
    // No log.
  }
  return reply;
}

async function start(socket, idle) {
  if (Buffer.byteLength(socket) > kSocketPathMax) {
    process.stdout.write(`${socket} is too long a path for a socket; every test checks its batches with a ` +
                         'node of its own\n');
    return 0;
  }
  try {
    require.resolve('antlr4ts-sql');
  } catch (e) {
    process.stdout.write('the grammar is not installed (run bash scripts/setup.sh); no server started\n');
    return 0;
  }
  await stop(socket);
  const log = `${socket}.log`;
  const child = require('child_process').spawn(
      process.execPath, [__filename, '--serve', socket, '--owner', String(process.ppid), '--idle', String(idle)],
      { detached: true, stdio: ['ignore', 'ignore', fs.openSync(log, 'w')] });
  let exited = null;
  child.on('exit', (code, signal) => { exited = signal || code; });
  child.unref();
  const id = checkerId();
  for (let waited = 0; waited < 60000 && exited === null; waited += 50) {
    const reply = await askAsync(socket, { mode: 'ping' }, 1000);
    if (reply && reply.checker === id && reply.pid === child.pid) {
      process.stdout.write(`the T-SQL grammar check server answers at ${socket} (process ${child.pid})\n`);
      return 0;
    }
    await sleep(50);
  }
  if (exited === null) process.kill(child.pid, 'SIGKILL');
  let said = '';
  try {
    said = fs.readFileSync(log, 'utf8');
  } catch (e) {
    // No log.
  }
  process.stderr.write(`the T-SQL grammar check server did not start at ${socket}` +
                       (exited !== null ? ` (it ended: ${exited})` : '') + (said ? `:\n${said}` : '\n'));
  return 1;
}

function serve(socket, owner, idleSeconds) {
  const net = require('net');
  loadGrammar();
  const id = checkerId();
  let inode = null;
  let idleTimer = null;
  const quit = (removeSocket) => {
    try {
      if (removeSocket && inode !== null && fs.statSync(socket).ino === inode) fs.unlinkSync(socket);
    } catch (e) {
      // Already gone.
    }
    process.exit(0);
  };
  const resetIdle = () => {
    if (idleTimer) clearTimeout(idleTimer);
    idleTimer = setTimeout(() => quit(true), idleSeconds * 1000);
  };
  const server = net.createServer((conn) => {
    resetIdle();
    const chunks = [];
    let handled = false;
    conn.on('error', () => {});
    conn.on('data', (chunk) => {
      if (handled) return;
      chunks.push(chunk);
      if (!chunk.includes(10)) return;
      handled = true;
      const text = Buffer.concat(chunks).toString('utf8');
      let reply;
      let stopping = false;
      try {
        const request = JSON.parse(text.substring(0, text.indexOf('\n')));
        stopping = request && request.mode === 'stop';
        reply = { checker: id, pid: process.pid, ...(stopping ? { stopped: true } : answer(request)) };
      } catch (e) {
        reply = { checker: id, pid: process.pid, error: e.message };
      }
      conn.end(JSON.stringify(reply) + '\n', () => {
        if (stopping) quit(true);
      });
      resetIdle();
    });
  });
  // A socket file that no server answers at is left over from one that was killed.
  const listen = () => server.listen(socket, () => {
    fs.chmodSync(socket, 0o600);
    inode = fs.statSync(socket).ino;
    resetIdle();
  });
  server.on('error', (e) => {
    if (e.code !== 'EADDRINUSE' || inode !== null) throw e;
    ask(socket, { mode: 'ping' }, (err) => {
      if (!err) {
        process.stderr.write(`another server answers at ${socket}\n`);
        process.exit(1);
      }
      try {
        if (!fs.statSync(socket).isSocket()) throw new Error(`${socket} is there and is no socket`);
        fs.unlinkSync(socket);
      } catch (e) {
        if (e.code !== 'ENOENT') throw e;
      }
      listen();
    }, 1000);
  });
  listen();
  // Gone with the test run that started it, and with its socket.
  setInterval(() => {
    if (owner && !alive(owner)) quit(true);
    let now = null;
    try {
      now = fs.statSync(socket).ino;
    } catch (e) {
      // Removed.
    }
    if (inode !== null && now !== inode) quit(false);
  }, 1000).unref();
}

// --- Command line -----------------------------------------------------------------------------------------

function option(argv, name) {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : undefined;
}

function main(argv) {
  const serverMode = ['--start', '--stop', '--serve'].find((m) => argv.includes(m));
  if (serverMode) {
    const socket = option(argv, serverMode);
    const idle = Number(option(argv, '--idle') || 300);
    const owner = Number(option(argv, '--owner') || 0);
    if (!socket || !(idle > 0) || !Number.isInteger(owner)) {
      process.stderr.write(`${serverMode} SOCKET [--idle SECONDS] [--owner PID]\n`);
      return 2;
    }
    if (serverMode === '--serve') {
      serve(socket, owner, idle);
      return undefined;
    }
    (serverMode === '--start' ? start(socket, idle) : stop(socket).then(() => 0)).then((code) => {
      process.exitCode = code;
    });
    return undefined;
  }
  const flags = new Set(argv.filter((a) => a.startsWith('--')));
  const files = argv.filter((a) => !a.startsWith('--'));
  for (const f of flags) {
    if (f !== '--json' && f !== '--structure') {
      process.stderr.write(`unknown option ${f}\n`);
      return 2;
    }
  }
  let batches;
  try {
    const input = files.length && files[0] !== '-' ? fs.readFileSync(files[0], 'utf8') : fs.readFileSync(0, 'utf8');
    batches = readBatches(input);
  } catch (e) {
    process.stderr.write(`${e.message}\n`);
    return 2;
  }
  if (flags.has('--structure')) {
    process.stdout.write(JSON.stringify(batches.map((b) => structure(b.text))) + '\n');
    return 0;
  }
  const failures = failuresOf(batches);
  if (flags.has('--json')) {
    process.stdout.write(JSON.stringify(failures) + '\n');
  } else {
    for (const f of failures) {
      process.stdout.write(`batch ${f.batch} (${f.source}) at ${f.line}:${f.column} near '${f.near}': ${f.message}\n`);
    }
    process.stdout.write(`${batches.length - failures.length} of ${batches.length} batches parse\n`);
  }
  return failures.length ? 1 : 0;
}

const status = main(process.argv.slice(2));
if (status !== undefined) process.exitCode = status;
