// Reads a ROOT file with JSROOT and prints what it reads as JSON: the keys of
// every directory, each object's members, and every message JSROOT gives.
import { openFile } from 'jsroot';

const messages = [];
for (const level of ['log', 'warn', 'error'])
   console[level] = (...args) => messages.push(args.map(String).join(' '));

function plain(obj, depth = 0) {
   if (obj === null || typeof obj !== 'object') return obj;
   if (ArrayBuffer.isView(obj)) return Array.from(obj);
   if (Array.isArray(obj)) return obj.map(v => plain(v, depth + 1));
   if (depth > 6) return null;
   const out = {};
   for (const [k, v] of Object.entries(obj)) {
      if (typeof v === 'function') continue;
      if (k === 'arr' && Array.isArray(v)) { out[k] = v.map(x => plain(x, depth + 1)); continue; }
      out[k] = plain(v, depth + 1);
   }
   return out;
}

async function listDir(dir) {
   const keys = [];
   for (const key of dir.fKeys) {
      const entry = { name: key.fName, cycle: key.fCycle, class: key.fClassName, title: key.fTitle,
                      fObjlen: key.fObjlen, fNbytes: key.fNbytes, fKeylen: key.fKeylen, fSeekKey: key.fSeekKey };
      const namecycle = `${key.fName};${key.fCycle}`;
      try {
         if (key.fClassName === 'TDirectory' || key.fClassName === 'TDirectoryFile') {
            const sub = await dir.readObject(namecycle);
            entry.directory = await listDir(sub);
         } else {
            entry.object = plain(await dir.readObject(namecycle));
         }
         entry.read = 'ok';
      } catch (e) {
         entry.read = 'error';
         messages.push(String(e));
      }
      keys.push(entry);
   }
   return keys;
}

const file = await openFile(process.argv[2]);
const out = { header: { fVersion: file.fVersion, fBEGIN: file.fBEGIN, fEND: file.fEND, fSeekFree: file.fSeekFree,
                        fNbytesFree: file.fNbytesFree, fCompress: file.fCompress, fSeekInfo: file.fSeekInfo,
                        fNbytesInfo: file.fNbytesInfo, fUnits: file.fUnits, fTitle: file.fTitle } };
out.keys = await listDir(file);
out.streamerinfo = (file.fStreamerInfos?.arr ?? []).map(s => `${s.fName} v${s.fClassVersion} checksum ${s.fCheckSum}`);
out.jsroot_messages = messages;
process.stdout.write(JSON.stringify(out));
