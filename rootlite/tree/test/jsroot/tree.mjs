// Reads every entry of one branch of a tree with JSROOT and prints, as JSON,
// the tree's and branch's description, each entry's object and every
// message JSROOT gives. Usage: node tree.mjs FILE TREE BRANCH
import { openFile } from 'jsroot';
import { TSelector, treeProcess } from 'jsroot/tree';

const messages = [];
for (const level of ['log', 'warn', 'error'])
   console[level] = (...args) => messages.push(args.map(String).join(' '));

function plain(obj, depth = 0) {
   if (obj === null || typeof obj !== 'object') return obj;
   if (ArrayBuffer.isView(obj)) return Array.from(obj);
   if (Array.isArray(obj)) return obj.map(v => plain(v, depth + 1));
   if (depth > 4) return null;
   const out = {};
   for (const [k, v] of Object.entries(obj)) {
      if (typeof v === 'function' || k.startsWith('$')) continue;
      out[k] = plain(v, depth + 1);
   }
   return out;
}

const [path, treeName, branchName] = process.argv.slice(2);
const out = { entries: [] };
try {
   const file = await openFile(path);
   const tree = await file.readObject(treeName);
   out.fEntries = tree.fEntries;
   const b = tree.fBranches.arr.find(x => x.fName === branchName);
   out.branch = { _typename: b._typename, fClassName: b.fClassName, fType: b.fType, fStreamerType: b.fStreamerType,
                  fID: b.fID, fSplitLevel: b.fSplitLevel, fBasketSize: b.fBasketSize, fWriteBasket: b.fWriteBasket,
                  fEntryOffsetLen: b.fEntryOffsetLen, fCompress: b.fCompress };
   const selector = new TSelector();
   selector.addBranch(branchName, 'obj');
   selector.Process = function() { out.entries.push(plain(this.tgtobj.obj)); };
   await treeProcess(tree, selector);
} catch (e) {
   messages.push(String(e));
}
out.messages = messages;
process.stdout.write(JSON.stringify(out));
