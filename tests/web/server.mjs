// Debian's nginx, run by the tests as the user running them, on free ports:
// the site (build-web/site) served under sub-paths with the configuration
// the README gives a school's web administrator, taken from the README
// itself, and a second origin for pages that frame it.
//   const server = await serve({ '/biologie/pelomar/': siteFolder, ... }, { csp: { '/x/': policy } })
//   server.url('/biologie/pelomar/'), server.other ('http://localhost:PORT', another origin)
//   server.log()  every request so far: [path, status, bytes sent, content encoding]
//   await server.stop(); await server.start()   (the same ports)
//   await freePort()  a TCP port free on 127.0.0.1 (the WebKit driver's too)
import { spawn, execFileSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

const readme = new URL('../../README.md', import.meta.url);

// The README's nginx block: one location for the folder /pelomar/.
export function readmeLocation() {
  const text = readFileSync(readme, 'utf8');
  const block = text.match(/```nginx\n([\s\S]*?)```/);
  if (!block || !block[1].startsWith('location /pelomar/ {')) throw new Error('README.md: no nginx block for /pelomar/');
  return block[1];
}

export const freePort = () => new Promise((resolve) => {
  const s = createServer();
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

const brotliModule = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';

// folders: { '/sub/path/': folder } served with the README's block;
// csp: { '/sub/path/': policy } a policy the server sends in place of the
// README's.
export async function serve(folders, { csp = {} } = {}) {
  // Readable by nginx's workers, which run as nobody where the tests run as root.
  const dir = mkdtempSync(join(tmpdir(), 'pelomar-nginx-'));
  chmodSync(dir, 0o755);
  const root = join(dir, 'www');
  mkdirSync(root);
  const location = readmeLocation();
  const policy = location.match(/Content-Security-Policy "([^"]*)"/)[1];
  let locations = '';
  for (const [path, folder] of Object.entries(folders)) {
    mkdirSync(join(root, dirname(path.replace(/\/$/, ''))), { recursive: true });
    symlinkSync(resolve(folder), join(root, path.replace(/\/$/, '')));
    let block = location.replace('location /pelomar/ {', `location ${path} {`);
    if (csp[path]) block = block.replace(policy, csp[path]);
    locations += block;
  }
  const other = join(dir, 'other');
  mkdirSync(other);
  const [port, otherPort] = [await freePort(), await freePort()];
  const conf = join(dir, 'nginx.conf');
  writeFileSync(conf, `
${existsSync(brotliModule) ? `load_module ${brotliModule};` : ''}
worker_processes 1;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  log_format pelomar '$request_uri $status $bytes_sent $sent_http_content_encoding';
  access_log ${dir}/access.log pelomar;
  client_body_temp_path ${dir}/body; proxy_temp_path ${dir}/proxy; fastcgi_temp_path ${dir}/fastcgi;
  uwsgi_temp_path ${dir}/uwsgi; scgi_temp_path ${dir}/scgi;
  sendfile on;
  server {
    listen 127.0.0.1:${port};
    root ${root};
${locations}
  }
  server {
    listen 127.0.0.1:${otherPort};
    root ${other};
  }
}
`);
  let nginx = null;
  const start = async () => {
    nginx = spawn('/usr/sbin/nginx', ['-p', dir, '-c', conf, '-e', join(dir, 'error.log'), '-g', 'daemon off;'],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    nginx.stderr.on('data', (d) => { stderr += d; });
    for (let tries = 0; ; tries++) {
      try {
        await fetch(`http://127.0.0.1:${port}/`);
        return;
      } catch {
        if (tries > 100 || nginx.exitCode !== null) throw new Error(`nginx did not start: ${stderr}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    }
  };
  const stop = async () => {
    if (!nginx || nginx.exitCode !== null) return;
    const ended = new Promise((r) => nginx.once('exit', r));
    nginx.kill('SIGQUIT');
    await ended;
  };
  await start();
  return {
    origin: `http://127.0.0.1:${port}`,
    url: (path) => `http://127.0.0.1:${port}${path}`,
    // Another origin: another host name and port.
    other: `http://localhost:${otherPort}`,
    start,
    stop,
    // The requests so far: [path, status, bytes sent, content encoding].
    log: () => readFileSync(join(dir, 'access.log'), 'utf8').trim().split('\n').filter(Boolean)
      .map((l) => { const [p, s, b, e] = l.split(' '); return [p, Number(s), Number(b), e === '-' ? '' : e]; }),
    clearLog: () => writeFileSync(join(dir, 'access.log'), ''),
    close: async () => { await stop(); rmSync(dir, { recursive: true, force: true }); },
  };
}

// A second build of the site, made from the same parts with another
// version: every name that depends on the build changes.
export function otherBuild(site, version) {
  const build = dirname(site);
  const out = mkdtempSync(join(tmpdir(), 'pelomar-site-'));
  chmodSync(out, 0o755);
  execFileSync('/usr/bin/python3', [new URL('../../toolkit/web/make_site.py', import.meta.url).pathname,
    '--version', version, join(build, 'app/pelomar.js'), join(build, 'app/pelomar.wasm'),
    join(build, 'app/pelomar_script.js'), new URL('../../assets/icons', import.meta.url).pathname, join(out, 'site')]);
  return join(out, 'site');
}
